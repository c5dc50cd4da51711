// The work-area page's mapping preview while the user drags the tablet
// area's edge: one mouse move handled, the edit boxes refreshed and the
// preview painted, with two captured 1920 x 1080 displays. Target: under
// 4 ms per mouse move.

#include "bench/panel_bench_app.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/pages/mapping/screen_mapping_ui.h"
#include "penpanel/pages/mapping/work_area_page.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace penpanel;

// The real desktop with pictures of the displays in place of a capture.
class PaintedDesktop : public QtDesktop {
 public:
  // Only the size of d is used, so displays of equal size get the same picture. A new QImage has
  // undefined pixels; the fill covers all of them.
  QPixmap GrabScreen(const QRect& d) override {
    QImage image(d.width(), d.height(), QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, d.width(), d.height());
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(20, 20, 30));
    p.fillRect(image.rect(), g);
    return QPixmap::fromImage(image);
  }
};

// Measures one long drag: a single press before the loop, one move per iteration, and the release
// after it. The button thus counts as held throughout, and neither press nor release is timed.
void BM_PreviewDragMove(benchmark::State& state) {
  ScreenMapCfg m;
  LoadScreenMapCfg(m);
  // Saved before the page is constructed, so the custom area is already in the stored settings by
  // then.
  m.AreaModel = kAreaCustom;
  SaveScreenMapCfg(m);
  PaintedDesktop desktop;
  ZLogFile log;  // closed: writes nothing
  QWidget owner;  // stands in for the main window
  ZWorkAreaPage page(desktop, log, owner);
  page.resize(960, 600);
  page.show();
  QCoreApplication::processEvents();
  // The connect message is delivered by hand, and the events it posts are run before the tablet
  // area is read below.
  page.OnCmdMsg(QStringLiteral("DevConnected"), {});
  QCoreApplication::processEvents();
  ZScreenMappingUI* preview = page.GetMappingUI();
  const MapRect area = preview->GetTabletAreaRect();
  // For an area from 100 to 500, right is 499, just inside the edge, and span is 200. The moves
  // run x from 499 down to 300, then jump back to 499. span is a divisor in the loop, so the area
  // must be at least 2 wide.
  const int y = (area.top + area.bottom) / 2, right = area.right - 1, span = (area.right - area.left) / 2;
  QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(right, y), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(preview, &press);
  int step = 0;
  for (auto _ : state) {
    const int x = right - (step++ % span);
    // A Qt move event names no button as its cause; the held left button goes in the buttons
    // argument, which is what marks this as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(preview, &move);
    QCoreApplication::processEvents();  // the page refreshes its boxes
    QPainter painter(&frame);
    preview->render(&painter, preview->pos());
  }
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(right, y), Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(preview, &release);
  QCoreApplication::processEvents();
}
BENCHMARK(BM_PreviewDragMove)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir sim;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Set before the application objects are built, so that they start with this folder in the
  // environment. sim is declared first in main and so deletes the folder last.
  qputenv("PENSUITE_SIM_DIR", sim.path().toLocal8Bit());
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // QApplication is constructed.
  std::ofstream(QDir(sim.path()).filePath("displays.json").toStdString())
      << R"({"displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080},
                          {"name": "DISPLAY2", "x": 1920, "y": 0, "width": 1920, "height": 1080}],
             "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080},
                           "primary": true}]})";
  QApplication app(argc, argv);
  PaintedDesktop desktop;
  bench::PanelBenchApp panel(desktop, {});
  panel.App().StartCmdBus();
  Json::Value section;
  // The default section is fetched first and stored only if that worked; either failure ends the
  // program before a benchmark runs.
  if (!GetDefaultDeviceSection("NORVI_DEV07", section) || !SetDeviceSectionAndSave("NORVI_DEV07", section)) return 1;
  DeviceInfo info;
  info.uuid = "bench";
  info.modelCode = "NORVI_DEV07";
  info.maxX = 50800;
  info.maxY = 31750;
  SetCurrentDeviceInfo(info);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
