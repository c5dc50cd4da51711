// Penpanel's express-key store on a realistic EKeySetting.dt: five devices of
// the shipped default, each with twenty application sections. Load and save
// (the save with the cross-process lock and the rename; the copy of the last
// good save follows off the calling thread), the save beside its floor, and
// the records a page loads. The data folder is on the machine's disk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/json_helpers.h"
#include "bench/panel_bench_app.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"
#include "platform/core/file_io.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace penpanel;

// The application with its private data folder, and the realistic file
// written once into that folder.
struct World {
  testing_support::ScopedRuntimeDir runtime;
  bench::CorePanelBench panel{"panel_store_bench", {}};
  World() {
    const fs::path data = GetDataDir().toStdString();
    fs::create_directories(data);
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

// What a save holds the GUI thread for (the lock, the merge check, the file
// written whole and in place, the copy's hand-over) with the data folder on
// the disk, beside its floor: the same saves with the folder in memory
// (/dev/shm). The folder is a link switched between the two every 15 saves;
// the first save after a switch merges a file it did not write and is not counted.
// Saves come 100 ms apart, as a user's changes would (the copy of one is written
// before the next; back to back, as BM_SaveEKeySetting does, they share the disk).
// Also the least a save could do: its bytes written once, whole and renamed into place.
void BM_SaveBesideFloor(benchmark::State& state) {
  TheWorld();
  LoadEKeySetting();
  const fs::path data = GetDataDir().toStdString();
  const fs::path onDisk = data.string() + ".disk";
  const fs::path inMemory = "/dev/shm/pensuite-store-bench-" + std::to_string(getpid());
  fs::rename(data, onDisk);
  fs::create_directories(inMemory);
  fs::copy_file(onDisk / kEKeySettingFile, inMemory / kEKeySettingFile);
  const auto pointTo = [&](const fs::path& folder) {
    fs::remove(data);
    fs::create_directory_symlink(folder, data);
  };
  const std::string text = EKeySettingText(EKeyDocument());
  std::vector<double> disk, memory, write;
  int n = 0;
  for (auto _ : state) {
    const bool onMemory = (n / 15) % 2 == 0;
    const bool switched = n % 15 == 0;
    if (switched) pointTo(onMemory ? inMemory : onDisk);
    EKeyDocument()["NORVI_DEV07"]["Brightness"] = 1 + (++n % 5);
    auto start = std::chrono::steady_clock::now();
    if (!SaveEKeySetting()) return state.SkipWithError("save failed");
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!switched) (onMemory ? memory : disk).push_back(ms);
    start = std::chrono::steady_clock::now();
    if (!platform::ReplaceFileAtomically(onDisk / "floor.dt", text, platform::Durability::Unsynced))
      return state.SkipWithError("floor write failed");
    write.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  fs::remove(data);
  fs::rename(onDisk, data);
  fs::remove_all(inMemory);
  const auto p = [](std::vector<double> v, size_t pct) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * pct / 100)];
  };
  state.counters["disk_ms_p50"] = p(disk, 50);
  state.counters["disk_ms_p99"] = p(disk, 99);
  state.counters["memory_ms_p50"] = p(memory, 50);
  state.counters["write_ms_p50"] = p(write, 50);
  state.counters["ratio"] = p(disk, 50) / std::max(1e-9, p(memory, 50));
  state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
  std::printf("save on the GUI thread, p50: disk %8.2f ms   floor (memory) %8.2f ms   ratio %.2f   (bytes alone: %.2f ms)\n",
              p(disk, 50), p(memory, 50), p(disk, 50) / std::max(1e-9, p(memory, 50)), p(write, 50));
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
BENCHMARK(BM_SaveBesideFloor)->Iterations(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTabFuncCfgOfApp)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
