// The on-screen virtual keyboard, offscreen: from ShowVKeyBoard to the window
// shown and painted. Cold: the window is built on the way (its first use);
// warm: a hidden window shown again. Target: under 100 ms.

#include "penpanel/base/base_state.h"
#include "penpanel/base/color_table.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/widgets/single_windows.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/option_ui.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace penpanel;

const QString kModel = QStringLiteral("NORVI_DEV07");

QString BinDir() {
  const QByteArray env = qgetenv("PENSUITE_BIN_DIR");
  return env.isEmpty() ? QString(BENCH_BIN_DIR) : QString::fromLocal8Bit(env);
}

// Stands in for the main window the keyboards start on.
QWidget& Owner() {
  static QWidget* const owner = new QWidget();
  return *owner;
}

// Shows the keyboard and paints the window once, as the screen would.
void OpenAndPaint(const QString& guid) {
  ZVKeyBoardWnd::ShowVKeyBoard(Owner(), kModel, guid, true, 0, false);
  ZVKeyBoardWnd* wnd = ZVKeyBoardWnd::FindWnd(kModel, guid);
  QImage frame(wnd->size(), QImage::Format_ARGB32_Premultiplied);
  wnd->render(&frame);
  benchmark::DoNotOptimize(frame.bits());
}

void BM_VKeyBoardOpenCold(benchmark::State& state) {
  const QString guid = AddVKeyBoard(kModel, static_cast<int32_t>(state.range(0)));
  FindVKeyBoard(kModel, guid)->Size = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    OpenAndPaint(guid);
    state.PauseTiming();
    ZVKeyBoardWnd::CloseAllWnds();
    state.ResumeTiming();
  }
  DeleteVKeyBoard(kModel, guid);
}
// (layout type, size): the default keypad, a ring, the largest keypad.
BENCHMARK(BM_VKeyBoardOpenCold)->Args({1, 1})->Args({0, 1})->Args({1, 5})->Unit(benchmark::kMillisecond);

void BM_VKeyBoardOpenWarm(benchmark::State& state) {
  const QString guid = AddVKeyBoard(kModel, kVKeyLayoutRect);
  OpenAndPaint(guid);
  for (auto _ : state) {
    state.PauseTiming();
    ZVKeyBoardWnd::HideAllWnds();
    state.ResumeTiming();
    OpenAndPaint(guid);
  }
  ZVKeyBoardWnd::CloseAllWnds();
  DeleteVKeyBoard(kModel, guid);
}
BENCHMARK(BM_VKeyBoardOpenWarm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  penpanel::InstalledLogFile logFile;
  penpanel::InstalledBaseState baseState;
  penpanel::InstalledResPack resPack;
  penpanel::InstalledDataPack dataPack;
  penpanel::InstalledModel model;
  penpanel::InstalledDriverLinkContext linkContext;
  penpanel::InstalledVKeyBoardStore keyboards;
  QApplication app(argc, argv);
  penpanel::InstalledSkinLookup skin;
  penpanel::InstalledControlDefaults controls;
  penpanel::InstalledOptionGroups optionGroups;
  penpanel::InstalledSingleWindows windows;
  OpenSkinPack(BinDir() + "/Res.rs");
  SetSkinFolder(SkinFolderFor(1));
  SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
  DeviceInfo info;
  info.modelCode = kModel;
  SetCurrentDeviceInfo(info);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ZVKeyBoardWnd::CloseAllWnds();
  ClearVKeyBoardStore();
  return 0;
}
