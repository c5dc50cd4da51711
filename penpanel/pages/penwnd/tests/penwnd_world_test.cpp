// The precise-mode overlay and the pen data window in the running Penpanel,
// with the real penhost and a simulated tablet.

#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/base/base_state.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/display_info.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/pages/devsettings/tests/world_helpers.h"
#include "penpanel/pages/penwnd/pen_data_wnd.h"
#include "penpanel/pages/penwnd/penwnd_logic.h"
#include "penpanel/pages/penwnd/precise_mode_wnd.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/tests/window_flags.h"
#include "protocol/driver_link.h"
#include "tests/support/child_process.h"

#include <QCursor>
#include <cmath>
#include <fstream>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

namespace penpanel::testing {
namespace {

// Adds what the tests below share: waiting for the screen list, pictures over a painted desktop,
// and reading from the driver log which requests were sent.
class PenWndWorld : public PanelWorld {
 protected:
  // The display list Penpanel maps screens by.
  bool DisplaysKnown() {
    return PumpUntil([] {
      const std::vector<QScreen*> screens = GetScreensInDisplayOrder();
      return !screens.empty() && screens[0];
    });
  }
  // The overlay as the user sees it: over a desktop picture.
  static bool ShootOverDesktop(QWidget* widget, const std::string& name) {
    // A new QImage holds undefined pixels; the gradient fill below covers all of them before
    // anything translucent is drawn on top.
    QImage image(widget->size(), QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, image.width(), image.height());
    sky.setColorAt(0, QColor(40, 90, 150));
    sky.setColorAt(1, QColor(200, 140, 80));
    p.fillRect(image.rect(), sky);
    p.setPen(QColor(255, 255, 255, 120));
    for (int x = 0; x < image.width(); x += 40) p.drawLine(x, 0, x, image.height());
    for (int y = 0; y < image.height(); y += 40) p.drawLine(0, y, image.width(), y);
    // DrawChildren alone leaves out the window background, which would otherwise be painted over
    // the gradient and hide the see-through parts.
    widget->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    // The painter has to let go of the image before it is saved.
    p.end();
    // With a bin directory of x/bin the pictures go to x/screens; without the variable they go to
    // screens under the current directory.
    const char* bin = std::getenv("PENSUITE_BIN_DIR");
    const std::filesystem::path dir = bin ? std::filesystem::path(bin).parent_path() / "screens" : "screens";
    std::filesystem::create_directories(dir);
    return image.save(QString::fromStdString((dir / (name + ".png")).string()));
  }
  std::vector<Json::Value> Requests(int cmd) const { return DriverRequests(DriverLog(), cmd); }
  // The log only grows, so a caller takes the count before its action and waits for that count
  // plus one. Waiting for "at least" keeps extra requests from hanging the wait.
  bool WaitRequests(int cmd, size_t count) {
    return PumpUntil([&] { return Requests(cmd).size() >= count; });
  }
  // Starting and stopping the samples share one command and differ only in the Msg member, so the
  // command number alone can't tell them apart.
  std::vector<Json::Value> PenDataMsgs(const char* name) const {
    std::vector<Json::Value> out;
    for (const Json::Value& r : DriverRequests(DriverLog(), protocol::kCmdShowPenData))
      if (r["Msg"].asString() == name) out.push_back(r);
    return out;
  }
};

TEST_F(PenWndWorld, PreciseModeTogglesAndTellsPenhost) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  const QString uuid = GetCurrentUuid();
  ASSERT_TRUE(DisplaysKnown());
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(screen);
  const QRect g = screen->geometry();
  // The area depends on where the cursor is, so it is placed before the toggle; the same point
  // goes into the expected value below.
  QCursor::setPos(g.center());
  ZPreciseModeWnd* wnd = ZPreciseModeWnd::GetInstance(*Window());
  EXPECT_TRUE(wnd->windowFlags() & Qt::WindowTransparentForInput);
  EXPECT_TRUE(wnd->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(wnd->windowFlags(), penpanel_test::kWindowOwnFlags | penpanel_test::kAboveFlags |
                                    Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
  // Plugging the tablet may already have sent mappings, so the waits below count from here.
  const size_t sent = Requests(protocol::kCmdSetAppScreenMap).size();

  wnd->ToggleShow(3, uuid);
  EXPECT_TRUE(wnd->isVisible());
  // The main window is disabled for as long as the overlay is on, and each way of ending it below
  // must enable it again.
  EXPECT_FALSE(Window()->isEnabled());
  EXPECT_EQ(wnd->geometry(), g);
  ASSERT_TRUE(WaitRequests(protocol::kCmdSetAppScreenMap, sent + 1)) << DriverLog();
  const Json::Value on = Requests(protocol::kCmdSetAppScreenMap).back();
  EXPECT_EQ(on["UUID"].asString(), uuid.toStdString());
  const Json::Value& area = on["param"];
  // The expected edges come from the same function that the overlay's arithmetic tests cover, so
  // this checks that the values reach the request unchanged.
  const PreciseArea expect = ComputePreciseArea(3, g, g.center());
  EXPECT_FLOAT_EQ(area["fScreenMapAreaLeft"].asFloat(), expect.fLeft);
  EXPECT_FLOAT_EQ(area["fScreenMapAreaRight"].asFloat(), expect.fRight);
  EXPECT_FLOAT_EQ(area["fScreenMapAreaTop"].asFloat(), expect.fTop);
  EXPECT_FLOAT_EQ(area["fScreenMapAreaBottom"].asFloat(), expect.fBottom);
  EXPECT_EQ(area["ScreenName"].asString(), screen->name().toStdString());
  // A check against a plain number, independent of ComputePreciseArea. The tolerance is needed
  // because QRect::center() of a 1920 wide screen is 959, so the edge isn't exactly a quarter.
  EXPECT_NEAR(area["fScreenMapAreaLeft"].asDouble(), 0.25, 0.01);
  PumpEvents(50);
  EXPECT_TRUE(ShootOverDesktop(wnd, "precise_mode_light"));
  // The frame is found by object name and the pointer is used again after the next toggles, so the
  // overlay must resize this frame rather than build a new one.
  auto* frame = wnd->findChild<QWidget*>(QStringLiteral("ZPreciseModeWnd_Frame"));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->minimumWidth(), expect.width);

  // A second press (another level, another device even) turns it off for the first device.
  wnd->ToggleShow(5, QStringLiteral("another-device"));
  EXPECT_FALSE(wnd->isVisible());
  EXPECT_TRUE(Window()->isEnabled());
  ASSERT_TRUE(WaitRequests(protocol::kCmdSetAppScreenMap, sent + 2)) << DriverLog();
  const Json::Value off = Requests(protocol::kCmdSetAppScreenMap).back();
  // A null param is the request to return the mapping, and it carries the device the mode was
  // turned on for, not the one passed with the second press.
  EXPECT_TRUE(off["param"].isNull());
  EXPECT_EQ(off["UUID"].asString(), uuid.toStdString());
  // The level passed while turning off is ignored, so the last active level stays.
  EXPECT_EQ(wnd->Level(), 3);

  // Levels outside 1..5 are clamped.
  wnd->ToggleShow(0, uuid);
  EXPECT_EQ(wnd->Level(), 1);
  EXPECT_EQ(frame->minimumWidth(), ComputePreciseArea(1, g, g.center()).width);
  // Another device's list change keeps it; losing the device hides it and resets it.
  DispatchCmdMsg(QLatin1String(msg::UpDateDevList), CmdMsgParam{});
  EXPECT_TRUE(wnd->isVisible());
  // The overlay is still on here, so this covers the loss of the device in use.
  ASSERT_TRUE(UnplugTablet());
  EXPECT_FALSE(wnd->isVisible());
  EXPECT_TRUE(Window()->isEnabled());

  // The dark skin.
  StopPanel();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // StartPanel reads the settings.
  std::ofstream(DataDir() / "Setting.json") << R"({"IsFirstInstall": false, "Skin": 1})";
  ASSERT_TRUE(StartPanel(1));
  ASSERT_TRUE(PlugTablet("t2"));
  ASSERT_TRUE(DisplaysKnown());
  // Off the centre, so the picture shows an area that is not symmetrical.
  QCursor::setPos(g.center() + QPoint(60, 40));
  // StopPanel destroyed the first overlay, so the old pointer must not be used and the instance is
  // fetched again.
  wnd = ZPreciseModeWnd::GetInstance(*Window());
  wnd->ToggleShow(2, GetCurrentUuid());
  ASSERT_TRUE(wnd->isVisible());
  PumpEvents(50);
  EXPECT_TRUE(ShootOverDesktop(wnd, "precise_mode_dark"));
  wnd->hide();
}

// The exit ends the device proxy before the overlay goes; the overlay still
// tells Penhost to return the mapping, and no proxy comes back for it.
TEST_F(PenWndWorld, ClosingWhilePreciseModeIsOnLeavesNoProxyBehind) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ASSERT_TRUE(DisplaysKnown());
  ZPreciseModeWnd* wnd = ZPreciseModeWnd::GetInstance(*Window());
  wnd->ToggleShow(3, GetCurrentUuid());
  ASSERT_TRUE(wnd->isVisible());
  // Proves that a proxy existed, since the null checks after StopPanel would otherwise pass
  // without testing anything.
  ASSERT_NE(ExistingDriverLink(), nullptr);
  StopPanel();
  EXPECT_EQ(ZPreciseModeWnd::Existing(), nullptr);
  EXPECT_EQ(ExistingDriverLink(), nullptr);
  // The model must not keep a pointer to the proxy that has gone.
  EXPECT_EQ(TheModel().Link(), nullptr);
}

TEST_F(PenWndWorld, PenDataShowsLiveSamplesUntilClosed) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ASSERT_TRUE(PenReady()) << DriverLog();
  // Copied before the window is opened, because its size of 400 x 500 is expected from this file
  // and not the default 1000 x 700.
  std::filesystem::copy_file(testing_support::BinPath("WintabMapMode.ini"), ProgramDir() / "WintabMapMode.ini");
  // The hot key's bus message opens the window.
  PostCmdMsg(QLatin1String(msg::ShowPrimaryPenDataWnd), CmdMsgParam{});
  ZPrimaryPenDataWnd* wnd = nullptr;
  // The message is posted, so the window appears only once events run; the lambda stores the
  // instance as soon as it exists.
  ASSERT_TRUE(PumpUntil([&] { return (wnd = ZPrimaryPenDataWnd::Existing()) && wnd->isVisible(); }));
  EXPECT_TRUE(wnd->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(wnd->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_EQ(wnd->windowFlags(), penpanel_test::kWindowOwnFlags | penpanel_test::kAboveFlags | Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(wnd->testAttribute(Qt::WA_ShowWithoutActivating) && wnd->testAttribute(Qt::WA_TranslucentBackground));
  // The program folder's WintabMapMode.ini gives the size.
  EXPECT_EQ(wnd->size(), QSize(400, 500));
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred across the available width and at the very top: on a 1920 wide desktop (1920 - 400) /
  // 2 puts it at x = 760.
  EXPECT_EQ(wnd->pos(), QPoint(avail.left() + (avail.width() - 400) / 2, 0));
  // Samples flow only after Penhost has been asked for them, so wait for that request before
  // moving the pen.
  ASSERT_TRUE(PumpUntil([&] { return !PenDataMsgs(protocol::kMsgShowPenData).empty(); })) << DriverLog();

  // The sample is sent again on each poll, so one that is lost before the stream is running
  // doesn't fail the test.
  ASSERT_TRUE(PumpUntil([&] {
    Sim("pen t1 x=1234 y=2345 p=456");
    return wnd->DataLabel()->text.contains(QStringLiteral("压力=456"));
  })) << DriverLog();
  EXPECT_TRUE(wnd->DataLabel()->text.endsWith(QStringLiteral("状态:接触")));
  EXPECT_GT(wnd->PressureBar()->GetValue(), 0u);
  EXPECT_FALSE(wnd->Graph()->Samples().empty());
  ASSERT_TRUE(PumpUntil([&] {
    Sim("pen t1 x=1300 y=2345 p=0");
    return wnd->DataLabel()->text.endsWith(QStringLiteral("状态:悬空"));
  }));
  EXPECT_TRUE(Shoot(wnd, "pen_data_wnd"));

  // Closed: Penhost is told to stop, and what still arrives changes nothing.
  wnd->findChild<ZButton*>(QStringLiteral("ZPrimaryPenDataWnd_ZBUttonUI_Close"))->OnClicked();
  EXPECT_FALSE(wnd->isVisible());
  // Wait until the stop request is in the log before taking the values to compare with.
  ASSERT_TRUE(PumpUntil([&] { return !PenDataMsgs(protocol::kMsgClosePenData).empty(); })) << DriverLog();
  const QString shown = wnd->DataLabel()->text;
  const size_t samples = wnd->Graph()->Samples().size();
  // Each sample gets 30 ms of event handling, enough time for a late one to show up and change the
  // label or the graph.
  for (int i = 0; i < 5; ++i) {
    Sim("pen t1 x=2000 y=2000 p=999");
    PumpEvents(30);
  }
  EXPECT_EQ(wnd->DataLabel()->text, shown);
  EXPECT_EQ(wnd->Graph()->Samples().size(), samples);
  // Reopened at the place it was closed at.
  wnd->move(wnd->pos() + QPoint(0, 0));
  PostCmdMsg(QLatin1String(msg::ShowPrimaryPenDataWnd), CmdMsgParam{});
  ASSERT_TRUE(PumpUntil([&] { return wnd->isVisible(); }));
  EXPECT_EQ(wnd->pos(), QPoint(avail.left() + (avail.width() - 400) / 2, 0));
  // A lost device hides it and stops Penhost's samples too.
  ASSERT_TRUE(UnplugTablet());
  EXPECT_FALSE(wnd->isVisible());
}

TEST_F(PenWndWorld, GraphKeepsItsCapacityAndTheAppPathTitlesTheWindow) {
  ASSERT_TRUE(StartPanel());
  std::filesystem::copy_file(testing_support::BinPath("WintabMapMode.ini"), ProgramDir() / "WintabMapMode.ini");
  // No tablet is plugged in this test: the samples are put on the bus directly, which makes their
  // number exact.
  ZPrimaryPenDataWnd* wnd = ZPrimaryPenDataWnd::GetInstance(Services().log);
  wnd->ShowWnd();
  PumpEvents(50);
  ZCanvasUIEx* graph = wnd->Graph();
  ASSERT_TRUE(graph->Graph());
  // The graph is as wide as the window, and a width of 400 gives the capacity of 116 expected
  // below.
  EXPECT_EQ(graph->Graph()->width(), 400);
  // 130 samples are 14 more than the graph keeps. Multiplying by 613 and wrapping at 8192 spreads
  // the pressures over the whole range, for example 13 gives 7969 and 14 gives 390.
  for (int i = 0; i < 130; ++i) {
    CmdMsgParam p;
    p.jsParam["MaxP"] = 8191;
    p.jsParam["P"] = (i * 613) % 8192;
    DispatchCmdMsg(QLatin1String(msg::UpdatePrimaryPenData), p);
  }
  EXPECT_EQ(graph->Samples().size(), 116u);
  CmdMsgParam half;
  half.jsParam["MaxP"] = 8191;
  half.jsParam["P"] = 4096;
  DispatchCmdMsg(QLatin1String(msg::UpdatePrimaryPenData), half);
  EXPECT_EQ(wnd->PressureBar()->GetValue(), 150u);
  CmdMsgParam zero;
  // A maximum of 0 must empty the bar, which the sample before had left at 150.
  zero.jsParam["MaxP"] = 0;
  zero.jsParam["P"] = 10;
  DispatchCmdMsg(QLatin1String(msg::UpdatePrimaryPenData), zero);
  EXPECT_EQ(wnd->PressureBar()->GetValue(), 0u);
  CmdMsgParam app;
  app.jsParam["AppPath"] = "/usr/bin/painter";
  DispatchCmdMsg(QLatin1String(msg::CurAppPathInDriver), app);
  EXPECT_EQ(wnd->TitleBar()->text, QStringLiteral("/usr/bin/painter"));
  PumpEvents(50);
  EXPECT_TRUE(Shoot(wnd, "pen_data_wnd_graph"));
  // Hidden, the window ignores bus messages, so the title must keep the first path.
  wnd->HideWnd();
  app.jsParam["AppPath"] = "/usr/bin/other";
  DispatchCmdMsg(QLatin1String(msg::CurAppPathInDriver), app);
  EXPECT_EQ(wnd->TitleBar()->text, QStringLiteral("/usr/bin/painter"));
}

// The graph adds only new segments and scrolls the curve when old samples go;
// whatever the batches between repaints, it looks as drawn in one go.
TEST_F(PenWndWorld, GraphDrawnPieceByPieceLooksAsDrawnAtOnce) {
  // The part of the application a graph is drawn with.
  InstalledBaseState base;
  InstalledControlDefaults controls;
  // Qt holds back the resize event of a widget that isn't shown, so it is sent by hand to have the
  // graph sized before the first sample.
  const auto sized = [](ZCanvasUIEx& g) {
    g.resize(400, 170);
    QResizeEvent resized(g.size(), QSize());
    QCoreApplication::sendEvent(&g, &resized);
  };
  ZCanvasUIEx piecewise;
  sized(piecewise);
  // Stays between 0.05 and 0.95, so the curve never touches the limits where clamping could hide a
  // difference.
  const auto fraction = [](int i) { return static_cast<float>(0.5 + 0.45 * std::sin(i / 7.0)); };
  int added = 0;
  // Batches of 1 to 7 samples, 400 in all: past the 116 samples the graph keeps.
  for (int batch = 1; added < 400; batch = batch % 7 + 1) {
    for (int k = 0; k < batch; ++k) piecewise.AddSample(fraction(added++));
    // grab() forces a paint, so each batch is drawn on top of what the earlier paints left.
    piecewise.grab();
    ZCanvasUIEx fresh;
    sized(fresh);
    // The second graph gets only the samples that are still kept and paints them once, which is
    // the reference for the scrolled curve.
    for (float f : piecewise.Samples()) fresh.AddSample(f);
    fresh.grab();
    ASSERT_EQ(piecewise.Samples(), fresh.Samples());
    // Compares pixels, so a segment that is missing, doubled or shifted by a single pixel fails,
    // and the message tells at which sample.
    ASSERT_TRUE(piecewise.Graph()->toImage() == fresh.Graph()->toImage()) << "after " << added << " samples";
  }
  EXPECT_EQ(piecewise.Samples().size(), 116u);
}

// The pen data window with a graph, in both skins' worlds.
class PenDataShots : public PenWndWorld, public ::testing::WithParamInterface<int> {};

// The parameter is the skin: 0 light, 1 dark. It also goes into the picture's name, so the two
// runs don't overwrite each other.
TEST_P(PenDataShots, WindowWithData) {
  ASSERT_TRUE(StartPanel(GetParam()));
  std::filesystem::copy_file(testing_support::BinPath("WintabMapMode.ini"), ProgramDir() / "WintabMapMode.ini");
  ZPrimaryPenDataWnd* data = ZPrimaryPenDataWnd::GetInstance(Services().log);
  data->ShowWnd();
  CmdMsgParam p;
  p.jsParam = Json::Value(Json::objectValue);
  // Every member gets a number first, so each line of the text has a value to show.
  for (const char* k : {"MaxP", "P", "X", "Y", "AngleX", "AngleY", "PenID"}) p.jsParam[k] = 0;
  p.jsParam["MaxP"] = 8191;
  for (int i = 0; i < 60; ++i) {
    // Swings between 500 and 7500, inside the maximum of 8191, so the curve is never cut off.
    p.jsParam["P"] = static_cast<int>(4000 + 3500 * std::sin(i / 6.0));
    p.jsParam["X"] = 20000 + i * 50;
    p.jsParam["Y"] = 15000;
    DispatchCmdMsg(QLatin1String(msg::UpdatePrimaryPenData), p);
  }
  PumpEvents(50);
  EXPECT_TRUE(Shoot(data, std::string("pen_data_wnd") + (GetParam() ? "_dark" : "_light")));
  data->HideWnd();
}

INSTANTIATE_TEST_SUITE_P(Skins, PenDataShots, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel::testing
