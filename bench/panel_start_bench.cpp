// Penpanel's foundation at start-up: Res.rs, the configuration, Setting.json,
// the skin's colours, the translation table and data.rs, all from build/bin,
// into an application made with nothing loaded. Target: the whole load under
// 50 ms.

#include "bench/panel_bench_app.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/model/settings.h"
#include "penpanel/widgets/skin_lookup.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PanelFoundationStart(benchmark::State& state) {
  const QString bin = bench::PanelBinDir();
  for (auto _ : state) {
    penpanel::OpenSkinPack(bin + "/Res.rs");
    penpanel::LoadAppCfg(penpanel::GetSkinJson("cfg/AppCfg.json"));
    penpanel::LoadSettings();
    penpanel::SetSkinFolder(penpanel::SkinFolderFor(penpanel::GetSkin()));
    penpanel::SetColorTable(penpanel::GetSkinJson("Color.json"));
    penpanel::ZResPack langPack(bin + "/data.rs");
    Json::Value table;
    penpanel::ParseJsonText(langPack.ReadFile(penpanel::kLangTableEntry), table, penpanel::kJsonUtf8);
    penpanel::SetLangTable(table);
    penpanel::ZResPack dataPack(bin + "/data.rs");
    benchmark::DoNotOptimize(dataPack.GetEntryCount());
    benchmark::DoNotOptimize(penpanel::GetColor("Text"));
  }
}
BENCHMARK(BM_PanelFoundationStart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::CorePanelBench panel("panel_start_bench", {.load = false});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
