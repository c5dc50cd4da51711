// The mapping preview on a real X server (a private Xvfb): the displays are
// captured from the desktop, so a window on it shows up in the preview.

#include "penpanel/base/base_state.h"
#include "penpanel/base/app_log.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/pages/mapping/screen_mapping_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/e2e/x_session.h"
#include "tests/e2e/x_test_main.h"
#include "tests/support/temp_dir.h"

namespace penpanel {
namespace {

namespace fs = std::filesystem;

// Runs the event loop for at least ms milliseconds. The body comes before the check, so even
// Pump(0) handles pending events once. The test uses it to let windows be mapped and painted
// before it looks at them.
void Pump(int ms) {
  QElapsedTimer clock;
  clock.start();
  do QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  while (clock.elapsed() < ms);
}

// Limits rather than an exact match leave room for colours blended when the desktop picture is
// scaled down.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

TEST(MappingX11, TheDesktopIsCapturedIntoThePreview) {
  // Another Qt platform plugin, such as offscreen, would have no X desktop to capture, so the test
  // stops here.
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  QWidget red(nullptr, Qt::FramelessWindowHint);
  red.setAutoFillBackground(true);
  QPalette pal = red.palette();
  pal.setColor(QPalette::Window, Qt::red);
  red.setPalette(pal);
  // Half of 1920 by half of 1080, the display size that main describes.
  red.setGeometry(0, 0, 960, 540);
  red.show();
  Pump(300);

  QtDesktop desktop;
  ZLogFile log;  // closed: writes nothing
  ZScreenMappingUI preview(desktop, log);
  preview.setWindowFlags(Qt::FramelessWindowHint);
  // Starts right of x = 960 and below y = 540, so the preview does not cover the red window it has
  // to capture.
  preview.setGeometry(1100, 600, 600, 400);
  preview.show();
  Pump(300);
  // Called after the pumping above, when the red window has had time to reach the screen.
  preview.CaptureScreens();
  ScreenMapCfg m;
  m.ScreenMapAreaRight = 0.5f;
  preview.SetMapping(m);
  Pump(50);

  // An assertion, because the next line reads element 0.
  ASSERT_EQ(preview.GetScreenRects().size(), 1u);
  const MapRect s = preview.GetScreenRects()[0];
  const QImage shot = preview.grab().toImage();
  // The red window fills the display's top-left quarter, nothing else does.
  EXPECT_TRUE(IsRed(shot.pixel(s.left + (s.right - s.left) / 4, s.top + (s.bottom - s.top) / 4)));
  // Three quarters across and down stands for desktop point 1440, 810, outside the red window.
  EXPECT_FALSE(IsRed(shot.pixel(s.left + (s.right - s.left) * 3 / 4, s.top + (s.bottom - s.top) * 3 / 4)));
  fs::create_directories(PENSUITE_SCREENS_DIR);
  shot.save(QString::fromStdString((fs::path(PENSUITE_SCREENS_DIR) / "mapping_preview_x11_capture.png").string()));
}

}  // namespace
}  // namespace penpanel

int main(int argc, char** argv) {
  return e2e::RunOnPrivateX(argc, argv, [](e2e::XSession&, const std::filesystem::path& scratch) {
    setenv("PENSUITE_SIM_DIR", scratch.c_str(), 1);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the objects below are built.
    std::ofstream(scratch / "displays.json")
        << R"({"displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080}],
               "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080},
                             "primary": true}]})";
    // QApplication keeps references to the count and the argument array, so both are locals that
    // outlive it.
    int qtArgc = 1;
    char name[] = "penpanel_pages_mapping_x11_test";
    char* qtArgv[] = {name, nullptr};
    penpanel::InstalledLogFile logFile;
    penpanel::InstalledBaseState baseState;
    penpanel::InstalledModel model;
    QApplication app(qtArgc, qtArgv);
    penpanel::InstalledSkinLookup skin;
    penpanel::InstalledControlDefaults controls;
    penpanel::InstalledOptionGroups optionGroups;
    penpanel::InstalledCmdSender cmdBus;
    return RUN_ALL_TESTS();
  });
}
