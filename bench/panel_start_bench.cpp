// Penpanel's foundation at start-up: Res.rs, the configuration, Setting.json,
// the skin's colours, the translation table and data.rs, all from build/bin.
// Target: the whole load under 50 ms.

#include "penpanel/base/base_state.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/model/settings.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/option_ui.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QString BinDir() {
  const QByteArray env = qgetenv("PENSUITE_BIN_DIR");
  return env.isEmpty() ? QString(BENCH_BIN_DIR) : QString::fromLocal8Bit(env);
}

void BM_PanelFoundationStart(benchmark::State& state) {
  const QString bin = BinDir();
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
  penpanel::InstalledLogFile logFile;
  penpanel::InstalledBaseState baseState;
  penpanel::InstalledResPack resPack;
  penpanel::InstalledDataPack dataPack;
  penpanel::InstalledModel model;
  penpanel::InstalledSkinLookup skin;
  penpanel::InstalledControlDefaults controls;
  penpanel::InstalledOptionGroups optionGroups;
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
