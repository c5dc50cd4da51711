// The pressure page's test canvas under a 266 Hz pen, offscreen: every sample
// is a tablet event delivered to the pressure page, which updates the bar and
// draws the segment into the canvas; the event loop paints between samples.
// Target: under 1 ms per sample and no sample dropped (every segment drawn,
// the stroke ends at the last sample). The application is made with nothing
// loaded: the page and its canvas without the skin's pictures.

#include "bench/panel_bench_app.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/current_device.h"
#include "penpanel/pages/pen/pressure_page.h"
#include "penpanel/pages/pen/pressure_test_ui.h"
#include "penpanel/widgets/desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabletEvent>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace penpanel;

constexpr int kRateHz = 266;
constexpr int kStrokeSamples = kRateHz * 2;  // a two-second stroke

// Sample i of a stroke that crosses the canvas in a wave, pressure rising and falling.
QPoint StrokePoint(int i, QPoint origin) {
  const double t = double(i % kStrokeSamples) / kStrokeSamples;
  return origin + QPoint(20 + int(160 * t), 100 + int(60 * std::sin(t * 12.566)));
}
double StrokePressure(int i) { return 0.05 + 0.95 * std::fabs(std::sin(i * 0.01)); }

void SendTablet(ZPressurePage& page, QEvent::Type type, QPoint at, double pressure) {
  QTabletEvent e(type, QPointF(at), QPointF(page.mapToGlobal(at)), QTabletEvent::Stylus, QTabletEvent::Pen, pressure,
                 0, 0, 0, 0, 0, Qt::NoModifier, 1, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                 type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
  QApplication::sendEvent(&page, &e);
}

struct Page {
  Page() {
    DeviceInfo dev;
    dev.uuid = "bench";
    dev.modelCode = "NORVI_DEV07";
    dev.maxP = 8191;
    SetCurrentDeviceInfo(dev);
    page.resize(353, 580);
    page.show();
    QApplication::processEvents();
    canvas = page.GetTestCanvas();
    origin = canvas->mapTo(&page, QPoint(0, 0));
  }
  ZLogFile log;  // closed: writes nothing
  QWidget owner;  // stands in for the main window
  ZPressurePage page{log, owner};
  ZPressureTestUI* canvas = nullptr;
  QPoint origin;
};

// One sample: the tablet event handled and the canvas repainted.
void BM_CanvasSample(benchmark::State& state) {
  Page p;
  SendTablet(p.page, QEvent::TabletPress, StrokePoint(0, p.origin), StrokePressure(0));
  int i = 1, dropped = 0;
  for (auto _ : state) {
    const QPoint at = StrokePoint(i, p.origin);
    SendTablet(p.page, QEvent::TabletMove, at, StrokePressure(i));
    QApplication::processEvents();
    if (p.canvas->GetLastPoint() != at - p.origin - QPoint(kCanvasBorder, kCanvasBorder)) ++dropped;
    ++i;
  }
  SendTablet(p.page, QEvent::TabletRelease, StrokePoint(i, p.origin), 0);
  state.counters["dropped"] = dropped;
}
BENCHMARK(BM_CanvasSample)->Unit(benchmark::kMicrosecond);

// A two-second stroke at 266 samples a second in real time: the time each
// sample takes from its event to the painted canvas, and whether it was done
// before the next sample was due.
void BM_CanvasStroke266Hz(benchmark::State& state) {
  Page p;
  const qint64 periodNs = 1000000000LL / kRateHz;
  double worstMs = 0, totalMs = 0;
  int samples = 0, dropped = 0, late = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    SendTablet(p.page, QEvent::TabletPress, StrokePoint(0, p.origin), StrokePressure(0));
    for (int i = 1; i < kStrokeSamples; ++i) {
      while (clock.nsecsElapsed() < i * periodNs) QThread::usleep(50);
      const qint64 start = clock.nsecsElapsed();
      const QPoint at = StrokePoint(i, p.origin);
      SendTablet(p.page, QEvent::TabletMove, at, StrokePressure(i));
      QApplication::processEvents();
      const qint64 took = clock.nsecsElapsed() - start;
      if (p.canvas->GetLastPoint() != at - p.origin - QPoint(kCanvasBorder, kCanvasBorder)) ++dropped;
      if (took > periodNs) ++late;
      worstMs = std::max(worstMs, took / 1e6);
      totalMs += took / 1e6;
      ++samples;
    }
    SendTablet(p.page, QEvent::TabletRelease, StrokePoint(kStrokeSamples, p.origin), 0);
    QApplication::processEvents();
  }
  state.counters["samples"] = samples;
  state.counters["dropped"] = dropped;
  state.counters["late"] = late;
  state.counters["ms_per_sample"] = samples ? totalMs / samples : 0;
  state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_CanvasStroke266Hz)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QtDesktop desktop;  // asked for nothing
  bench::PanelBenchApp panel(desktop, {.load = false});
  panel.App().StartCmdBus();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
