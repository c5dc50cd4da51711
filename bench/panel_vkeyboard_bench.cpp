// The on-screen virtual keyboard, offscreen: from ShowVKeyBoard to the window
// shown and painted. Cold: the window is built on the way (its first use);
// warm: a hidden window shown again. Target: under 100 ms.

#include "bench/panel_bench_app.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/widgets/desktop.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace penpanel;

const QString kModel = QStringLiteral("NORVI_DEV07");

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
  QApplication app(argc, argv);
  QtDesktop desktop;  // asked for nothing
  bench::PanelBenchApp panel(desktop, {.skin = 1});
  DeviceInfo info;
  info.modelCode = kModel;
  SetCurrentDeviceInfo(info);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ZVKeyBoardWnd::CloseAllWnds();
  return 0;
}
