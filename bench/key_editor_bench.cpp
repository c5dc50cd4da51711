// Opening the key function editor, offscreen with the real skin pack: the
// editor built once (as the device detail page builds it at start-up), then
// each opening as an express-key page opens it (ShowPanel, SetKeyFunc) until
// the editor is painted. Target: under 50 ms from the call to painted.
// Records alternate between the keyboard and the mouse group, so every
// opening also switches the open group.

#include "bench/panel_bench_app.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/pages/editors/key_setting_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace penpanel;

QWidget* g_Host = nullptr;
QtDesktop g_Desktop;  // the browse button is not pressed

sKeyFunc Record(int i) {
  sKeyFunc rec;
  rec.EKFunc = i % 2 ? kFuncMouse : kFuncCombo;
  rec.Keys = {67};
  rec.CombKeyMask = kModCtrl;
  rec.MouseKeyFun = 2;
  rec.CustomName = QString::fromUtf8("复制");
  return rec;
}

// One opening until painted; the editor then closes as a cancel does.
double OpenOnce(ZKeySettingPage* editor, QImage& target, int i) {
  QElapsedTimer clock;
  clock.start();
  const sKeyFunc rec = Record(i);
  editor->ShowPanel(rec, kKeySourceExpressKey, kKeyPlaceExpressKey);
  editor->SetKeyFunc("HKey0", 0, rec, "bench");
  editor->render(&target);
  const double ms = clock.nsecsElapsed() / 1e6;
  editor->OnCancel();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ms;
}

void BM_OpenKeyEditorToPainted(benchmark::State& state) {
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance(g_Desktop, *g_Host);
  QImage target(editor->size(), QImage::Format_ARGB32_Premultiplied);
  int i = 0;
  for (auto _ : state) {
    const double ms = OpenOnce(editor, target, i++);
    state.SetIterationTime(ms / 1000.0);
  }
}
BENCHMARK(BM_OpenKeyEditorToPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::PanelBenchApp panel(g_Desktop, {.skin = 0});
  DeviceInfo info;
  info.uuid = "bench";
  info.modelCode = "GRP007_DEV16";
  SetCurrentDeviceInfo(info);
  QWidget host;
  host.resize(1100, 720);
  host.show();
  g_Host = &host;

  QElapsedTimer clock;
  clock.start();
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance(g_Desktop, *g_Host);
  editor->SetFloat(true, false, false);
  editor->setParent(&host);
  const double buildMs = clock.nsecsElapsed() / 1e6;
  QImage target(editor->size(), QImage::Format_ARGB32_Premultiplied);
  const double firstMs = OpenOnce(editor, target, 0);
  std::printf("key editor: built in %.1f ms; first opening to painted %.1f ms (target < 50 ms)\n", buildMs, firstMs);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ZKeySettingPage::DestroyInstance();
  return 0;
}
