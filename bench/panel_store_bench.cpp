// Penpanel's express-key store on a realistic EKeySetting.dt: five devices of
// the shipped default, each with twenty application sections. Load and save
// (the save with the cross-process lock, the rename and the copy of the last
// good save), and the records a page loads.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/json_util.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/driverlink/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace penpanel;

// The realistic file, written once into the data folder of this run.
struct World {
  testing_support::TempDir home;
  testing_support::ScopedRuntimeDir runtime;
  World() {
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const fs::path data = GetDataDir().toStdString();
    fs::create_directories(data);
    TheDataPack().Open(QString::fromStdString((fs::path(BENCH_BIN_DIR) / kDataPackFile).string()));
    Json::Value doc(Json::objectValue);
    const char* models[] = {"NORVI_DEV01", "NORVI_DEV02", "NORVI_DEV07", "NORVI_DEV15", "NORVI_M22T"};
    Json::Value section;
    for (const char* model : models) {
      GetDefaultDeviceSection(model, section);
      for (int i = 0; i < 20; ++i) {
        Json::Value app = section;
        app.removeMember("Apps");
        app["AppPath"] = "/opt/app" + std::to_string(i) + "/bin/app" + std::to_string(i);
        section["Apps"].append(app);
        section["ScreenData"]["app" + std::to_string(i)]["0"]["ScreenMapAreaLeft"] = 0.25;
      }
      doc[model] = section;
    }
    const std::string text = EKeySettingText(doc);
    std::ofstream(data / kEKeySettingFile, std::ios::binary) << text;
    size = text.size();
  }
  size_t size = 0;
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_LoadEKeySetting(benchmark::State& state) {
  TheWorld();
  for (auto _ : state) {
    if (!LoadEKeySetting()) return state.SkipWithError("load failed");
  }
  state.counters["file_kb"] = static_cast<double>(TheWorld().size) / 1024.0;
}

void BM_SaveEKeySetting(benchmark::State& state) {
  TheWorld();
  LoadEKeySetting();
  int n = 0;
  for (auto _ : state) {
    EKeyDocument()["NORVI_DEV07"]["Brightness"] = 1 + (++n % 5);
    if (!SaveEKeySetting()) return state.SkipWithError("save failed");
  }
}

void BM_LoadTabFuncCfgOfApp(benchmark::State& state) {
  TheWorld();
  LoadEKeySetting();
  for (auto _ : state) {
    TabFuncCfg rec;
    LoadTabFuncCfgOf("NORVI_DEV07", "/opt/app19/bin/app19", rec);
    benchmark::DoNotOptimize(rec.HKeys.size());
  }
}

}  // namespace

BENCHMARK(BM_LoadEKeySetting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEKeySetting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTabFuncCfgOfApp)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
