// Settings look-ups on the pen path: per sample the pipeline chooses the
// application's section, reads the pen's curve and the screen area. Target:
// under 1 µs median for the three together, from the loaded document.

#include "penhost/settings/ekey_cfg.h"
#include "foundation/key_func_rec.h"
#include "penhost/settings/pen_settings.h"

#include <benchmark/benchmark.h>
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ps = penhost::settings;

namespace {

// A user's file of realistic size: several devices, each with a dozen
// application entries, pens and screen areas.
std::filesystem::path WriteUserFile() {
  Json::Value doc(Json::objectValue);
  for (int d = 0; d < 6; ++d) {
    Json::Value& dev = doc["NORVI_DEV0" + std::to_string(d)];
    dev["ScreenNum"] = 0;
    dev["KeyCfgGroupNum"] = 0;
    for (int a = 0; a < 12; ++a) {
      Json::Value app;
      app["AppPath"] = "C:\\Program Files\\Paint" + std::to_string(a) + "\\Paint" + std::to_string(a) + ".exe";
      app["Ctr1X"] = 100 * a;
      dev["Apps"].append(app);
      Json::Value& area = dev["ScreenData"]["Paint" + std::to_string(a)]["0"];
      area["ScreenMapAreaLeft"] = 0.1;
      area["ScreenMapAreaRight"] = 0.9;
      Json::Value& pen = dev["DPens"]["PenID_2"]["Paint" + std::to_string(a)]["PCurve"];
      pen["Ctr1X"] = 3000;
      pen["Ctr1Y"] = 3000;
    }
  }
  auto path = std::filesystem::temp_directory_path() / "settings_bench_EKeySetting.dt";
  std::ofstream(path, std::ios::binary) << foundation::EKeySettingText(doc);
  return path;
}

}  // namespace

static void BM_PerSampleLookups(benchmark::State& state) {
  const auto path = WriteUserFile();
  ps::ZEKeyCfg cfg;
  cfg.LoadEKeyCfg(path);
  ps::ZPenSettings pen(cfg);
  const std::string app = "C:\\Program Files\\Paint9\\Paint9.exe";
  std::vector<ps::ZCurvePoint> points;
  ps::ZArea area;
  for (auto _ : state) {
    {
      std::lock_guard lock(cfg.Mutex());
      benchmark::DoNotOptimize(cfg.FindAppCfg("NORVI_DEV03", app));
    }
    benchmark::DoNotOptimize(pen.GetPenCurve("NORVI_DEV03", app, 2, points));
    benchmark::DoNotOptimize(pen.GetScreenMapArea("NORVI_DEV03", app, area));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PerSampleLookups);

// Built once per pen and application when settings load, not per sample.
static void BM_BuildPressureTable8191(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ps::BuildPressureTable({{245, 245}, {3276, 1000}, {5733, 7000}}, 8191));
}
BENCHMARK(BM_BuildPressureTable8191);

BENCHMARK_MAIN();
