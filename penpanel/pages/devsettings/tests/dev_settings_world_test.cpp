// The device settings pop-up, its local backup, the advanced pen settings
// pop-up and the feature guide in the running Penpanel, with the real
// penhost and a simulated tablet.

#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/json_file.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/pages/devsettings/dev_setting_page.h"
#include "penpanel/pages/devsettings/dev_setting_rows.h"
#include "penpanel/pages/devsettings/guid_page.h"
#include "penpanel/pages/devsettings/senior_setting_page.h"
#include "penpanel/pages/devsettings/tests/world_helpers.h"
#include "penpanel/pages/mapping/screen_calibrate_dlg.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/base/color_table.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/slider_ui.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>

#include <fstream>
#include <functional>

namespace penpanel::testing {
namespace {

namespace fs = std::filesystem;

// Runs the panel with a simulated tablet and checks the settings pop-ups, the backup functions and
// the feature guide from the outside. A test starts the panel, plugs in a tablet and opens a
// pop-up, in that order, then finds widgets by object name and operates them. Results are read
// from the stored configuration, the messages counted on the bus and the numbered requests in the
// driver's log. The fixtures for the backup and the advanced pop-up build on the base one here and
// add scripted dialogs or helpers for reaching their page. Counts on the bus and in the log grow
// during a test, so most checks take a count first and compare against it.
class DevSettingsWorld : public PanelWorld {
 protected:
  ZDevSettingPage* ShowSettings() {
    // The pop-up lives in the device page, which the user has open.
    EXPECT_TRUE(ShowDevicePage());
    ZDevSettingPage* page = ZDevSettingPage::GetInstance(m_Desktop, Services().log, *Window());
    page->ShowPage();
    PumpEvents();
    return page;
  }

  std::string StoreBytes() const { return ReadBytes(DataDir() / "EKeySetting.dt"); }
  // The store may end in NUL bytes, which are not part of the JSON, so they are cut off before
  // parsing. The empty() test comes first because back() on an empty string is undefined; a file
  // of nothing but NULs gives an empty string.
  std::string StoreText() const {
    std::string text = StoreBytes();
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }

  // Loads a new record at each call, so an expectation sees what is stored at that moment and not
  // a copy kept by the test. It follows the current pen: after a change of pen the same call gives
  // the other pen's values.
  PenCfg Pen() {
    PenCfg pen;
    LoadPenCfg(pen);
    return pen;
  }
  TabFuncCfg Tab() {
    TabFuncCfg tab;
    LoadTabFuncCfg(tab);
    return tab;
  }
  // Reads the log anew at each call and returns the requests of one command number, oldest first,
  // so back() is the latest.
  std::vector<Json::Value> Requests(int cmd) const { return DriverRequests(DriverLog(), cmd); }
  // `count` is a total that includes earlier requests, not a number of new ones. Callers take the
  // size before they act and wait for one more: with 3 requests already logged they pass 4. False
  // means the wait ended without reaching it.
  bool WaitRequests(int cmd, size_t count) {
    return PumpUntil([&] { return Requests(cmd).size() >= count; });
  }
};

// What each model shows, and that showing writes nothing.
TEST_F(DevSettingsWorld, RowsFollowTheDeviceAndShowingWritesNothing) {
  ASSERT_TRUE(StartPanel());
  // `mouse` covers both the game mode and the mouse mode row. The surrounding preference box has
  // no column of its own: it is expected when at least one of its rows is, so NORVI_DEV07 shows it
  // for `pkv` alone and GRP007_DEV16 hides it.
  struct Case {
    const char* model;
    bool pen, tilt, pkv, mouse, lcd, dormant, calibration;
  } cases[] = {
      {"NORVI_DEV07", true, true, true, false, false, false, false},
      {"NORVI_DEV03", true, false, false, true, false, false, false},
      {"NORVI_DEV01", false, true, true, false, false, false, false},
      {"NORVI_M16", true, true, false, false, true, true, true},
      {"GRP007_DEV16", true, true, false, false, false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = "t" + std::to_string(++n);
    ASSERT_TRUE(PlugTablet(id, c.model)) << c.model << DriverLog();
    // Options the model does not offer stay as stored: showing writes nothing.
    PenCfg pen;
    TabFuncCfg tab;
    // Both modes are switched on for all the models, also for those that show neither row, so that
    // a showing that cleared an option the model lacks would be noticed below.
    ASSERT_TRUE(EnableMouseMode(true, pen));
    ASSERT_TRUE(EnableGameMode(true, pen));
    ASSERT_TRUE(EnablePressKeyView(true, tab));
    // One showing goes ahead of the snapshot, so the bytes and the message count taken next are
    // the baseline for a repeated showing alone.
    ShowSettings()->hide();
    const std::string before = StoreBytes();
    const int saves = m_Bus->Count(msg::UIConfigChanged);
    ZDevSettingPage* page = ShowSettings();
    ASSERT_TRUE(page->isVisible());
    DeviceInfo dev;
    GetCurrentDeviceInfo(dev);
    // isHidden() reports the widget's own hidden state, where isVisible() would also depend on its
    // ancestors. A name that is not found counts as not shown, so a row that is expected fails
    // here and is not dereferenced.
    auto shown = [&](const char* name) {
      QWidget* w = page->findChild<QWidget*>(QLatin1String(name));
      return w && !w->isHidden();
    };
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Pressure"), c.pen) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_DipAngle"), c.tilt) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Preference_EnablePressKeyView"), c.pkv) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Preference_GameModal"), c.mouse) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Preference_MouseModal"), c.mouse) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Preference_LCD"), c.lcd) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Preference_Dormant"), c.dormant) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Preference"), c.pkv || c.mouse || c.lcd || c.dormant) << c.model;
    EXPECT_EQ(shown("ZDevSettingPage_ZBoxUI_Calibration"), c.calibration) << c.model;
    auto* ver = page->findChild<ZLabelUI*>(QStringLiteral("ZDevSettingPage_ZLableUI_DevVer"));
    ASSERT_TRUE(ver);
    EXPECT_TRUE(ver->text.endsWith(QStringLiteral("_") + dev.firmware)) << ver->text.toStdString();
    EXPECT_EQ(page->findChild<ZLabelUI*>(QStringLiteral("ZDevSettingPage_ZLableUI_ProductName"))->text,
              dev.DisplayName());
    // Gives work queued by the showing time to run, so that a late write would still be caught by
    // the comparisons below.
    PumpEvents(50);
    // 0x18 is the mouse mode bit 0x8 together with the game mode bit 0x10; 0x100 in the other
    // record is the key view. All three were set above and must survive the showing.
    EXPECT_EQ(Pen().PenFuncOpt & 0x18, 0x18u) << c.model;
    EXPECT_EQ(Tab().TabFuncOpts & 0x100, 0x100u) << c.model;
    Json::Value was, now;
    // The text is cut at the first NUL. Without one, find() gives npos and substr() takes the
    // whole string. Comparing parsed values and not bytes leaves formatting and padding out of it.
    foundation::json::Parse(before.substr(0, before.find('\0')), was);
    foundation::json::Parse(StoreText(), now);
    EXPECT_EQ(JsonDiff(was, now), "") << c.model;
    EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), saves) << c.model;
    // A device arriving closes the pop-up.
    ASSERT_TRUE(UnplugTablet(id));
    EXPECT_FALSE(page->isVisible());
  }
}

// The suite's pen displays: the pop-up offers cursor calibration, and its
// button opens the calibration dialog, which puts Penhost into calibration.
TEST_F(DevSettingsWorld, PenDisplaysReachTheCalibrationDialog) {
  ASSERT_TRUE(StartPanel());
  int n = 0;
  for (const char* model : {"NORVI_M16", "NORVI_M22T"}) {
    SCOPED_TRACE(model);
    const std::string id = "d" + std::to_string(++n);
    ASSERT_TRUE(PlugTablet(id, model)) << DriverLog();
    ZDevSettingPage* page = ShowSettings();
    auto* button = page->findChild<ZButton*>(QStringLiteral("ZDevSettingPage_ZButtonUI_Calibration"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    // The button's rectangle is brought into the pop-up's coordinates and cut with the pop-up's
    // area. isVisible() would also be true for a button scrolled out of sight, so the overlap is
    // checked separately; a partial one is enough.
    const QRect shown = QRect(button->mapTo(page, QPoint(0, 0)), button->size()).intersected(page->rect());
    ASSERT_FALSE(shown.isEmpty()) << "the button lies inside the pop-up";
    if (n == 1) EXPECT_TRUE(Shoot(page, "dev_settings_pen_display"));
    // Counted before the click, since command 6 requests from the previous model are still in the
    // log.
    const size_t begins = Requests(6).size();
    const QPoint middle(button->width() / 2, button->height() / 2);
    // Press and release are sent as mouse events to the button's middle, so the click takes the
    // button's event handling and not a direct call of its handler.
    SendMouse(button, QEvent::MouseButtonPress, middle);
    SendMouse(button, QEvent::MouseButtonRelease, middle);
    EXPECT_TRUE(PumpUntil([&] { return ZScreenCalibrateDlg::GetInstance(Services().log)->isVisible(); }));
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(WaitRequests(6, begins + 1)) << DriverLog();
    // The dialog is closed before the next model's turn. Left open, it would satisfy that round's
    // wait for a visible dialog at once, whether or not the button had worked.
    ZScreenCalibrateDlg::GetInstance(Services().log)->HideDlg();
    ASSERT_TRUE(UnplugTablet(id));
  }
}

// Mouse mode switched on the pop-up reaches the file and Penhost, and is
// still on after a restart.
TEST_F(DevSettingsWorld, SwitchReachesPenhostAndSurvivesRestart) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet("t1", "NORVI_DEV03"));
  ZDevSettingPage* page = ShowSettings();
  auto* mouseMode = page->findChild<ZOptionUI*>(QStringLiteral("ZDevSettingPage_ZOptionUI_MouseModal"));
  auto* speed = page->findChild<ZSliderUI*>(QStringLiteral("ZDevSettingPage_ZSliderUI_MouseSensibility"));
  ASSERT_TRUE(mouseMode && speed);
  // The starting state is checked because the click below only flips the switch: starting from on,
  // it would turn mouse mode off. The speed slider follows the switch and is usable only with
  // mouse mode on.
  ASSERT_FALSE(mouseMode->IsSelected());
  EXPECT_FALSE(speed->isEnabled());
  const size_t reloads = Requests(4).size();
  mouseMode->OnClicked();
  EXPECT_TRUE(mouseMode->IsSelected());
  EXPECT_TRUE(speed->isEnabled());
  EXPECT_EQ(Pen().PenFuncOpt & 0x8, 0x8u);
  // Penhost is told to reload the file for this device, and the file holds the switch.
  ASSERT_TRUE(WaitRequests(4, reloads + 1)) << DriverLog();
  // The latest command 4 is the one caused by the click. It carries no setting itself, just the
  // device's UUID and the path of the store, so the file has to hold the new value by the time
  // Penhost reads it.
  const Json::Value reload = Requests(4).back()["param"];
  EXPECT_EQ(reload["UUID"].asString(), GetCurrentUuid().toStdString());
  EXPECT_EQ(fs::path(reload["EKeyCfgFilePath"].asString()), DataDir() / "EKeySetting.dt");
  Json::Value stored;
  ASSERT_TRUE(foundation::json::Parse(StoreText(), stored));
  EXPECT_EQ(stored["NORVI_DEV03"]["PenFuncOpt"].asUInt() & 0x8, 0x8u);

  StopPanel();
  ASSERT_TRUE(StartPanel());
  // The tablet stays plugged in over the restart, but the new panel has to find it again. Opening
  // the pop-up earlier could show it without this device.
  ASSERT_TRUE(PumpUntil([&] { return GetCurrentModelCode() == QLatin1String("NORVI_DEV03"); }));
  page = ShowSettings();
  // Widgets are looked up again after the restart; the pointers from the stopped panel must not be
  // used.
  mouseMode = page->findChild<ZOptionUI*>(QStringLiteral("ZDevSettingPage_ZOptionUI_MouseModal"));
  EXPECT_TRUE(mouseMode->IsSelected());
  EXPECT_TRUE(page->findChild<ZSliderUI*>(QStringLiteral("ZDevSettingPage_ZSliderUI_MouseSensibility"))->isEnabled());
  // Off again: the pointer comes back.
  mouseMode->OnClicked();
  EXPECT_EQ(Pen().PenFuncOpt & 0x8, 0u);
}

// Every switch and slider of the pop-up: the user's change is stored in its
// bit or field of the key configuration, and the next showing shows what is
// stored, whoever stored it.
TEST_F(DevSettingsWorld, EveryRowStoresAndShowsItsValue) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet("t1", "NORVI_M16"));
  ZDevSettingPage* page = ShowSettings();
  // Ties a row to the bit it must own. `pen` selects which of the two records holds the bit, as
  // both are plain option masks in which the same number could mean different things.
  struct SwitchCase {
    const DevSwitchRow& row;
    bool pen;  // PenFuncOpt, else TabFuncOpts
    uint32_t bit;
  };
  const SwitchCase switches[] = {
      {kDipAngleRow, true, 0x1},  {kPressureRow, true, 0x2},     {kPenPressureRow, true, 0x40},
      {kGameModeRow, true, 0x10}, {kMouseModeRow, true, 0x8},    {kPressKeyViewRow, false, 0x100},
  };
  // A row added to the page's list fails the test until it gets an entry above; the slider table
  // below is held to its list in the same way.
  ASSERT_EQ(std::size(switches), DevSwitchRows().size()) << "a row without a case";
  for (const SwitchCase& c : switches) {
    SCOPED_TRACE(c.row.name);
    auto* option = page->findChild<ZOptionUI*>(QLatin1String(c.row.name));
    ASSERT_TRUE(option);
    // Loads the record at each call, so the lambda can be used again after a change.
    const auto stored = [&] { return ((c.pen ? Pen().PenFuncOpt : Tab().TabFuncOpts) & c.bit) != 0; };
    // A round goes from widget to store and then from store to widget. Starting from off, the
    // click stores on, set(false) then writes off past the widget, and the reopened pop-up must
    // show off. The round so ends in the state it started from, and the second repeats it on a
    // pop-up that has been reopened.
    for (int round = 0; round < 2; ++round) {
      const bool on = !option->IsSelected();
      option->OnClicked();
      EXPECT_EQ(stored(), on) << "the click stores its bit";
      EXPECT_EQ(c.row.get(DevRecords{Pen(), Tab()}), on) << "the row reads back what it wrote";
      c.row.set(!on);
      // The pop-up must be hidden first so that the next call is a new showing, which is when the
      // rows take over stored values. `option` is kept across it, so the test relies on the pop-up
      // keeping its widgets.
      page->hide();
      page = ShowSettings();
      EXPECT_EQ(option->IsSelected(), !on) << "the pop-up shows the stored value";
    }
  }

  // `value` goes through the widget's signal and `other` through the row's own setter. They
  // differ, so the label and slider cannot pass the second check by keeping the first value.
  struct SliderCase {
    const DevSliderRow& row;
    int value;
    int other;
    std::function<double()> stored;
    double want;  // the stored field for `value`
  };
  // Brightness and sleep time are stored as the slider position itself. The mouse speed is
  // converted: position 150 is stored as 0.5 and must read back as 150. That is why the stored
  // side is compared as a double with a tolerance.
  const SliderCase sliders[] = {
      {kLcdRow, 4, 2, [&] { return double(Tab().Brightness); }, 4},
      {kDormantRow, 3, 1, [&] { return double(Tab().DormantTime); }, 3},
      {kMouseSpeedRow, 150, 30, [&] { return double(Pen().MouseSpeed); }, 0.5},
  };
  ASSERT_EQ(std::size(sliders), DevSliderRows().size()) << "a row without a case";
  for (const SliderCase& c : sliders) {
    SCOPED_TRACE(c.row.name);
    auto* slider = page->findChild<ZSliderUI*>(QLatin1String(c.row.name));
    auto* label = page->findChild<ZLabelUI*>(QLatin1String(c.row.labelName));
    ASSERT_TRUE(slider && label);
    // The signal is emitted by hand with no press before it, so the page treats it as a finished
    // change and stores at once, unlike the moves of a drag.
    emit slider->ValueChanged(slider, c.value);
    EXPECT_NEAR(c.stored(), c.want, 1e-6);
    EXPECT_EQ(label->text, c.row.text(c.value));
    EXPECT_EQ(c.row.get(DevRecords{Pen(), Tab()}), c.value) << "the row reads back what it wrote";
    c.row.set(c.other);
    page->hide();
    page = ShowSettings();
    EXPECT_EQ(slider->value, c.other) << "the pop-up shows the stored value";
    EXPECT_EQ(label->text, c.row.text(c.other));
  }
}

// Dragging a slider only shows the values; the release stores once and
// tells the device once.
TEST_F(DevSettingsWorld, SlidersStoreOnRelease) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet("t1", "NORVI_M16"));
  ZDevSettingPage* page = ShowSettings();
  auto* led = page->findChild<ZSliderUI*>(QStringLiteral("ZDevSettingPage_ZSliderUI_LCDBrightness"));
  auto* label = page->findChild<ZLabelUI*>(QStringLiteral("ZDevSettingPage_ZLableUI_LCDBrightness"));
  ASSERT_TRUE(led && label);
  // A fixed width gives the track a known size, so that the pointer positions calculated below
  // fall on the intended steps.
  led->setFixedWidth(300);
  led->resize(300, 14);
  // This moves just the widget. The stored brightness is still 3, which the check during the drag
  // depends on: it shows neither the 1 set here nor a value passed on the way.
  led->ApplyValue(1, false);
  const size_t sent = Requests(36).size();
  const int saves = m_Bus->Count(msg::UIConfigChanged);
  std::vector<QString> labels;
  // Qt calls directly connected slots in the order they were connected. The page connected first,
  // so the label already has the new text when this lambda reads it.
  QObject::connect(led, &ZSliderUI::ValueChanged, [&](ZSliderUI*, int) { labels.push_back(label->text); });
  const QRect thumb = led->CalcRects().thumb;
  SendMouse(led, QEvent::MouseButtonPress, thumb.center());
  for (int v = 2; v <= 5; ++v) {
    const QRect track = led->CalcRects().track;
    // Five values share the track, so value v lies (v - 1) quarters along it. On a track 280 wide,
    // 2 to 5 give offsets 70, 140, 210 and 280. Multiplying before dividing keeps the integer
    // division from losing the fraction.
    SendMouse(led, QEvent::MouseMove, QPoint(track.left() + track.width() * (v - 1) / 4, thumb.center().y()));
  }
  EXPECT_EQ(labels, (std::vector<QString>{"2", "3", "4", "5"}));
  EXPECT_EQ(Tab().Brightness, 3) << "nothing stored while dragging";
  SendMouse(led, QEvent::MouseButtonRelease, QPoint(led->CalcRects().track.right(), thumb.center().y()));
  EXPECT_EQ(Tab().Brightness, 5);
  ASSERT_TRUE(WaitRequests(36, sent + 1)) << DriverLog();
  // The extra time lets a second request arrive if one was sent. Without it the exact count below
  // would prove just that the first had come.
  PumpEvents(200);
  const std::vector<Json::Value> led36 = Requests(36);
  ASSERT_EQ(led36.size(), sent + 1);
  EXPECT_EQ(led36.back()["param"].toStyledString().find('5') != std::string::npos, true)
      << led36.back().toStyledString();
  (void)saves;

  // The sleep time shows its label and sends command 37.
  auto* sleep = page->findChild<ZSliderUI*>(QStringLiteral("ZDevSettingPage_ZSliderUI_DormantTime"));
  ASSERT_TRUE(sleep);
  const size_t sleeps = Requests(37).size();
  // Emitted outside a drag, so it is stored immediately. The slider value is an index: 2 is stored
  // as 2 and shown as 30mins.
  emit sleep->ValueChanged(sleep, 2);
  EXPECT_EQ(page->findChild<ZLabelUI*>(QStringLiteral("ZDevSettingPage_ZLableUI_DormantTime"))->text,
            QStringLiteral("30mins"));
  EXPECT_EQ(Tab().DormantTime, 2);
  EXPECT_TRUE(WaitRequests(37, sleeps + 1)) << DriverLog();

  // A pen display calibrates its cursor on the mapped screen.
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  // The calibration part below needs a device with its own screen, so the capability is made sure
  // of before the button is looked for.
  ASSERT_TRUE(dev.caps & kCapMonitor);
  auto* calibrate = page->findChild<ZButton*>(QStringLiteral("ZDevSettingPage_ZButtonUI_Calibration"));
  ASSERT_TRUE(calibrate && !calibrate->isHidden());
  calibrate->OnClicked();
  EXPECT_FALSE(page->isVisible());
  ZScreenCalibrateDlg* dlg = ZScreenCalibrateDlg::GetInstance(Services().log);
  EXPECT_TRUE(PumpUntil([&] { return dlg->isVisible(); }, 3000));
  dlg->close();
}

// An outside press closes the pop-up; a press inside keeps it.
TEST_F(DevSettingsWorld, OutsidePressCloses) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ZDevSettingPage* page = ShowSettings();
  // Hosted in the device page: a frameless floating child with see-through corners.
  EXPECT_EQ(page->windowFlags(), Qt::FramelessWindowHint);
  EXPECT_TRUE(page->testAttribute(Qt::WA_TranslucentBackground));
  auto* name = page->findChild<ZLabelUI*>(QStringLiteral("ZDevSettingPage_ZLableUI_ProductName"));
  // The press goes to a label inside the pop-up, not to the pop-up itself, so a child widget must
  // count as inside too.
  SendMouse(name, QEvent::MouseButtonPress, QPoint(5, 5));
  SendMouse(name, QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_TRUE(page->isVisible());
  // A widget with no parent, placed 50 pixels beyond the pop-up's right edge. The press is aimed
  // at this widget, so the pop-up has to notice a press meant for another one.
  QWidget outside;
  outside.setGeometry(page->geometry().translated(page->width() + 50, 0));
  SendMouse(&outside, QEvent::MouseButtonPress, QPoint(3, 3));
  EXPECT_FALSE(page->isVisible());
}

// A press on the body drags its content.
TEST_F(DevSettingsWorld, PressOnTheBodyDragsItsScroll) {
  ASSERT_TRUE(StartPanel());
  // This model's rows do not all fit in the pop-up; without content to scroll, the drag could not
  // move the position.
  ASSERT_TRUE(PlugTablet("t1", "NORVI_M16"));
  ZDevSettingPage* page = ShowSettings();
  auto* box = page->findChild<ZVBoxUI*>(QStringLiteral("ZDevSettingPage_ZBoxUI_Scroll"));
  auto* name = page->findChild<ZLabelUI*>(QStringLiteral("ZDevSettingPage_ZLableUI_ProductName"));
  ASSERT_TRUE(box && name);
  ASSERT_EQ(box->GetVScrollPos(), 0);
  SendMouse(name, QEvent::MouseButtonPress, QPoint(5, 5));
  // From y 5 to y -115 the pointer goes up 120 pixels, which moves the content up and raises the
  // scroll position above 0.
  SendMouse(name, QEvent::MouseMove, QPoint(5, -115));
  const int dragged = box->GetVScrollPos();
  SendMouse(name, QEvent::MouseButtonRelease, QPoint(5, -115));
  // Another 100 pixels up, now after the release. The position must stay at the value read before
  // the release, so both the release and the later move are covered.
  SendMouse(name, QEvent::MouseMove, QPoint(5, -215));
  EXPECT_GT(dragged, 0);
  EXPECT_EQ(box->GetVScrollPos(), dragged) << "the release ends the drag";
  EXPECT_TRUE(page->isVisible());
}

// Adds a folder for backup files and scripted answers for the file dialog and the message dialogs,
// so export, import and restore run through without a user.
class BackupWorld : public DevSettingsWorld {
 protected:
  void SetUp() override {
    DevSettingsWorld::SetUp();
    m_Folder = m_Files.path();
  }
  // Answers the next file dialog with `path`.
  void Choose(const fs::path& path, std::function<void()> meanwhile = {}) {
    // The chosen path stays set until the next call, so one choice can serve several exports. An
    // empty path stands for a cancelled file dialog. The callback is replaced as well: leaving it
    // out clears the one from an earlier choice.
    m_Desktop.chosenFile = QString::fromStdString(path.string());
    m_Desktop.whileChoosing = std::move(meanwhile);
  }
  testing_support::TempDir m_Files;
  fs::path m_Folder;
  // Takes one answer per message dialog, in the order they appear, and collects their texts. A
  // successful import needs two: the confirmation, then the result message.
  DialogAnswers m_Answers;
};

TEST_F(BackupWorld, ExportImportRoundTripAndRefusals) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ZDevSettingPage* page = ShowSettings();
  PenCfg pen;
  // These two values go into the backup. They are changed to true and 2 before the import, so
  // finding false and 6 again proves that they came from the file.
  ASSERT_TRUE(EnableDipAngle(false, pen));
  ASSERT_TRUE(SetMaxPressSensitivity(6, pen));

  // Export without an extension: ".ek" is added.
  Choose(m_Folder / "mine");
  m_Answers.Answer({true});
  page->ExportBackup();
  EXPECT_EQ(m_Answers.texts, (std::vector<QString>{"导出成功"}));
  const fs::path backup = m_Folder / "mine.ek";
  ASSERT_TRUE(fs::exists(backup));
  Json::Value file;
  QString path = QString::fromStdString(backup.string());
  ASSERT_TRUE(ReadJsonFile(path, file, kJsonUtf8));
  // The backup names the model it was made for; import compares this, as the refusal of another
  // model's file below shows.
  EXPECT_EQ(file["RDCode"].asString(), kWorldModel);
  EXPECT_TRUE(file["EKeyCfg"].isObject());

  // Settings changed after the backup come back with the import.
  ASSERT_TRUE(EnableDipAngle(true, pen));
  ASSERT_TRUE(SetMaxPressSensitivity(2, pen));
  Choose(backup);
  m_Answers.Answer({true, true});
  const int changes = m_Bus->Count(msg::DevConfigChanged);
  page->ImportBackup();
  EXPECT_EQ(m_Answers.texts.back(), QStringLiteral("导入成功"));
  // Option 0 is the dip angle, bit 0x1 of the pen options.
  EXPECT_EQ(Pen().GetOpt(0), 0);
  EXPECT_EQ(Pen().MaxPressSensitivity, 6);
  EXPECT_EQ(m_Bus->Count(msg::DevConfigChanged), changes + 1);

  // Refused: another model's file, a damaged file, wrong kinds; Cancel imports nothing.
  const std::string before = StoreBytes();
  // An entry breaks one thing at a time: a well-formed file for another model, the first 40 bytes
  // of a good backup, a string where the key configuration or the VKList belongs, and bytes that
  // are no JSON. The last is built with an explicit length of 4, because its leading NUL would
  // otherwise end the string at length 0.
  struct Bad {
    const char* name;
    std::string text;
  } bad[] = {
      {"other.ek", R"({"RDCode":"NORVI_DEV03","EKeyCfg":{}})"},
      {"torn.ek", ReadBytes(backup).substr(0, 40)},
      {"kind.ek", std::string(R"({"RDCode":")") + kWorldModel + R"(","EKeyCfg":"wipe"})"},
      {"vk.ek", std::string(R"({"RDCode":")") + kWorldModel + R"(","EKeyCfg":{},"VKList":"wipe"})"},
      {"binary.ek", std::string("\0\xff\xfe{", 4)},
  };
  for (const Bad& b : bad) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the import opens it. Binary mode keeps the bytes as they are.
    std::ofstream(m_Folder / b.name, std::ios::binary) << b.text;
    Choose(m_Folder / b.name);
    m_Answers.Answer({true, true});
    page->ImportBackup();
    // A refusal has to be reported and must leave the store unchanged byte for byte, so a file
    // that is wrong in a later part may not be applied in an earlier one.
    EXPECT_EQ(m_Answers.texts.back(), QStringLiteral("导入失败")) << b.name;
    EXPECT_EQ(StoreBytes(), before) << b.name;
  }
  Choose(backup);
  m_Answers.Answer({false});
  // Taken after the refused imports, so that one more text means the confirmation was the only
  // dialog: no result message follows a Cancel.
  const size_t asked = m_Answers.texts.size();
  page->ImportBackup();
  EXPECT_EQ(m_Answers.texts.size(), asked + 1) << "only the confirmation";
  EXPECT_EQ(StoreBytes(), before);
  // A cancelled file dialog ends silently.
  Choose(fs::path());
  page->ImportBackup();
  page->ExportBackup();
  EXPECT_EQ(m_Answers.texts.size(), asked + 1);
  // Still the single message from the good import; the refused files and both kinds of cancelling
  // added none.
  EXPECT_EQ(m_Bus->Count(msg::DevConfigChanged), changes + 1);
}

// The device leaves while the file dialog is open: nothing is imported.
TEST_F(BackupWorld, DeviceLeavingDuringTheDialogImportsNothing) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ZDevSettingPage* page = ShowSettings();
  Choose(m_Folder / "mine");
  m_Answers.Answer({true});
  page->ExportBackup();
  ASSERT_TRUE(fs::exists(m_Folder / "mine.ek"));
  // Taken while the device is still present, after the export, so any difference later comes from
  // the import.
  const std::string before = StoreBytes();
  const int changes = m_Bus->Count(msg::DevConfigChanged);
  // The unplug runs after the import has started and before it gets the path, so a device check
  // made ahead of the dialog is not enough. ASSERT_TRUE in the lambda leaves just the lambda; the
  // test itself goes on.
  Choose(m_Folder / "mine.ek", [this] { ASSERT_TRUE(UnplugTablet()); });
  m_Answers.Answer({true, true});
  page->ImportBackup();
  EXPECT_EQ(m_Answers.texts.back(), QStringLiteral("导入失败"));
  EXPECT_EQ(StoreBytes(), before);
  EXPECT_EQ(m_Bus->Count(msg::DevConfigChanged), changes);
}

// A name with another extension never replaces an existing backup unasked.
TEST_F(BackupWorld, ExportAsksBeforeReplacingAnotherFile) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ZDevSettingPage* page = ShowSettings();
  // The content is a marker: as long as it reads "keep", the file has not been replaced.
  std::ofstream(m_Folder / "old.ek") << "keep";
  // The export swaps the extension, so choosing old.txt really targets old.ek. A file dialog knows
  // just the name that was picked, so the question about the existing file has to come from the
  // export.
  Choose(m_Folder / "old.txt");
  m_Answers.Answer({false});
  page->ExportBackup();
  // One text means that after the refusal no success or failure message follows.
  ASSERT_EQ(m_Answers.texts.size(), 1u);
  EXPECT_TRUE(m_Answers.texts[0].contains(QStringLiteral("old.ek")));
  EXPECT_EQ(ReadBytes(m_Folder / "old.ek"), "keep");
  // The same path is still chosen. The first answer allows the replacement, the second closes the
  // success message.
  m_Answers.Answer({true, true});
  page->ExportBackup();
  EXPECT_EQ(m_Answers.texts.back(), QStringLiteral("导出成功"));
  EXPECT_NE(ReadBytes(m_Folder / "old.ek"), "keep");
  EXPECT_FALSE(fs::exists(m_Folder / "old.txt"));
  // The chosen .EK name is written as chosen.
  Choose(m_Folder / "Upper.EK");
  // One answer is enough here: no file of that name exists yet, so no question is asked. The
  // extension is recognised in capitals too and no second one is added.
  m_Answers.Answer({true});
  page->ExportBackup();
  EXPECT_TRUE(fs::exists(m_Folder / "Upper.EK"));
}

TEST_F(BackupWorld, RestoreDefaultsInOrder) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ZDevSettingPage* page = ShowSettings();
  PenCfg pen;
  ASSERT_TRUE(SetMaxPressSensitivity(7, pen));
  ASSERT_EQ(Pen().MaxPressSensitivity, 7);
  // Cancel keeps everything.
  m_Answers.Answer({false});
  page->RestoreDefault();
  EXPECT_EQ(Pen().MaxPressSensitivity, 7);
  const size_t queries = Requests(35).size();
  // Cleared so that the order read below holds the restore's messages and none from the setup.
  // Earlier bus counts would be useless after this; the driver's log is not affected.
  m_Bus->records.clear();
  m_Answers.Answer({true, true});
  page->RestoreDefault();
  EXPECT_EQ(m_Answers.texts.back(), QStringLiteral("恢复默认设置成功"));
  EXPECT_EQ(Pen().MaxPressSensitivity, 1);
  // Keeps just the two messages whose order matters and skips others in between. Later repeats are
  // allowed, so the first two entries are compared and the size is checked before they are
  // indexed.
  std::vector<QString> order;
  for (const auto& r : m_Bus->records)
    if (r.name == msg::DevConfigChanged || r.name == msg::ResetToDefaultConfig) order.push_back(r.name);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], QString(msg::DevConfigChanged));
  EXPECT_EQ(order[1], QString(msg::ResetToDefaultConfig));
  EXPECT_EQ(m_Bus->Of(msg::ResetToDefaultConfig)[0].param["RDCode"].asString(), kWorldModel);
  // This model has key groups: Penhost is asked for the current one.
  EXPECT_TRUE(WaitRequests(35, queries + 1)) << DriverLog();
}

// The smaller keypad has no pen and no key groups: after the restore its
// section is data.rs's default one, and Penhost is never asked for a key group.
TEST_F(BackupWorld, RestoreOnTheKeypadLeavesTheDefaultSection) {
  const char* model = "NORVI_DEV01";
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet("t1", model)) << DriverLog();
  ZDevSettingPage* page = ShowSettings();
  TabFuncCfg tab;
  ASSERT_TRUE(EnablePressKeyView(false, tab));
  // Runs what the save above left pending before the requests are counted, to keep it apart from
  // the restore's own.
  PumpEvents();
  const size_t reloads = Requests(4).size();
  m_Answers.Answer({true, true});
  page->RestoreDefault();
  EXPECT_EQ(m_Answers.texts.back(), QStringLiteral("恢复默认设置成功"));
  // Every page has seen the restore; the keypad page's save then reaches Penhost.
  ASSERT_TRUE(WaitBus(msg::ResetToDefaultConfig));
  ASSERT_TRUE(WaitRequests(4, reloads + 1)) << DriverLog();
  Json::Value want, now;
  ASSERT_TRUE(GetDefaultDeviceSection(model, want));
  ASSERT_TRUE(foundation::json::Parse(StoreText(), now));
  // Just this model's section is compared, so sections of other models in the store play no part.
  EXPECT_EQ(JsonDiff(want, now[model]), "");
  // Checked without a baseline: command 35 may not occur at any time in this test, neither on
  // plugging in nor on the restore.
  EXPECT_TRUE(Requests(35).empty()) << DriverLog();
}

// For the advanced pop-up, whose edits stay in its widgets until it closes: a press outside
// accepts them, a device or pen change drops them.
class SeniorWorld : public DevSettingsWorld {
 protected:
  ZSeniorSettingPage* ShowSenior() {
    EXPECT_TRUE(ShowDevicePage());
    ZSeniorSettingPage* page = ZSeniorSettingPage::GetInstance(Services().log, *Window());
    page->ShowPage();
    PumpEvents();
    return page;
  }
  ZSliderUI* Slider(ZSeniorSettingPage* p) { return p->findChild<ZSliderUI*>(QStringLiteral("ZSliderUI_ToMaxPress")); }
  ZOptionUI* Switch(ZSeniorSettingPage* p) {
    return p->findChild<ZOptionUI*>(QStringLiteral("ZControlUI_PenKeyTouchName"));
  }
  // Places a separate widget 40 pixels below the pop-up and presses on it. It is also called with
  // the pop-up already closed, to show that nothing is stored or sent then.
  void PressOutside(ZSeniorSettingPage* page) {
    QWidget outside;
    outside.setGeometry(page->geometry().translated(0, page->height() + 40));
    SendMouse(&outside, QEvent::MouseButtonPress, QPoint(2, 2));
  }
};

TEST_F(SeniorWorld, AcceptStoresAndCancelDrops) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  ZSeniorSettingPage* page = ShowSenior();
  // Hosted in the device page: a frameless floating child with see-through corners.
  EXPECT_EQ(page->windowFlags(), Qt::FramelessWindowHint);
  EXPECT_TRUE(page->testAttribute(Qt::WA_TranslucentBackground));
  ASSERT_EQ(Slider(page)->GetValue(), 1);
  Slider(page)->ApplyValue(5, true);
  Switch(page)->OnClicked();
  // Unlike the device settings, a change made here is not written when the widget changes.
  EXPECT_EQ(Pen().MaxPressSensitivity, 1) << "nothing stored while open";
  const int saves = m_Bus->Count(msg::UIConfigChanged);
  PressOutside(page);
  EXPECT_FALSE(page->isVisible());
  EXPECT_EQ(Pen().MaxPressSensitivity, 5);
  // Option 7 is the bit behind the switch clicked above; switch and slider are stored by the same
  // accept.
  EXPECT_EQ(Pen().GetOpt(7), 1);
  EXPECT_GT(m_Bus->Count(msg::UIConfigChanged), saves);
  EXPECT_EQ(m_Bus->Count(msg::ZDialSettingPage_OK), 1);
  // A second press outside, now closed, sends nothing more.
  PressOutside(page);
  EXPECT_EQ(m_Bus->Count(msg::ZDialSettingPage_OK), 1);

  // Reopened it shows the stored values; a device leaving drops the edit.
  page = ShowSenior();
  EXPECT_EQ(Slider(page)->GetValue(), 5);
  EXPECT_TRUE(Switch(page)->IsSelected());
  // Both values are changed away from what is stored, switch to off and slider to 2, so a wrong
  // save on unplugging would show in either check below.
  Switch(page)->OnClicked();
  Slider(page)->ApplyValue(2, true);
  ASSERT_TRUE(UnplugTablet());
  EXPECT_FALSE(page->isVisible());
  EXPECT_GE(m_Bus->Count(msg::ZDialSettingPage_Cancel), 1);
  // The settings can be read again only with a device present. A new id with the same model finds
  // the values of the accepted edit, 5 and 1.
  ASSERT_TRUE(PlugTablet("t2", kWorldModel));
  EXPECT_EQ(Pen().MaxPressSensitivity, 5);
  EXPECT_EQ(Pen().GetOpt(7), 1);
  // Hidden, a device event still says Cancel.
  const int cancels = m_Bus->Count(msg::ZDialSettingPage_Cancel);
  DispatchCmdMsg(QLatin1String(msg::UpDateDevList), CmdMsgParam{});
  EXPECT_EQ(m_Bus->Count(msg::ZDialSettingPage_Cancel), cancels + 1);
}

TEST_F(SeniorWorld, FocusCheckPenChangeAndStoredRange) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet());
  PenCfg pen;
  // Both values lie outside the slider's range of 1 to 8: 0 is shown as 1 and 12 as 8. The accept
  // then stores what is shown, so the out-of-range value is gone from the store afterwards.
  for (int stored : {0, 12}) {
    ASSERT_TRUE(SetMaxPressSensitivity(stored, pen));
    ZSeniorSettingPage* page = ShowSenior();
    EXPECT_EQ(Slider(page)->GetValue(), stored == 0 ? 1 : 8);
    // The focus check accepts only with the cursor away from the pop-up.
    QCursor::setPos(page->mapToGlobal(page->rect().center()));
    DispatchCmdMsg(QStringLiteral("CheckWndFocuse"), CmdMsgParam{});
    EXPECT_TRUE(page->isVisible());
    // 30 pixels past the bottom right corner. The check goes by the cursor position, not by a
    // press, so the cursor really has to be moved.
    QCursor::setPos(page->mapToGlobal(QPoint(page->width() + 30, page->height() + 30)));
    DispatchCmdMsg(QStringLiteral("CheckWndFocuse"), CmdMsgParam{});
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(Pen().MaxPressSensitivity, stored == 0 ? 1 : 8);
  }
  // Another pen while open: the values loaded for the first pen go nowhere.
  ASSERT_TRUE(SetMaxPressSensitivity(3, pen));
  ZSeniorSettingPage* page = ShowSenior();
  Slider(page)->ApplyValue(7, true);
  const int firstPen = GetCurrentPenId();
  // The id is changed first and the message sent after it, so that the pop-up, when told, already
  // finds the new pen current. Storing now would write the first pen's edit to the second.
  SetCurrentPenId(firstPen + 1, false);
  DispatchCmdMsg(QLatin1String(msg::PenChanged), CmdMsgParam{});
  EXPECT_FALSE(page->isVisible());
  PressOutside(page);
  // Reads the second pen, which must not have received the 7. The first is read after switching
  // back and must still hold its 3.
  EXPECT_NE(Pen().MaxPressSensitivity, 7);
  SetCurrentPenId(firstPen, false);
  EXPECT_EQ(Pen().MaxPressSensitivity, 3);
}

TEST_F(DevSettingsWorld, GuideStepsThroughItsStates) {
  ASSERT_TRUE(StartPanel());
  GuidPage* guide = GuidPage::GetInstance(*Window());
  EXPECT_TRUE(guide->CurrentStep().isEmpty());
  Window()->ShowGuidPage();
  EXPECT_EQ(guide->parentWidget(), static_cast<QWidget*>(Window()));
  // The first step is set some time after the call that shows the guide, so it has to be waited
  // for.
  ASSERT_TRUE(PumpUntil([&] { return guide->CurrentStep() == QLatin1String("VKeyboard"); }));
  EXPECT_EQ(guide->Player().Movie().state(), QMovie::Running);
  EXPECT_EQ(guide->GifLabel()->size(), QSize(520, 320));
  auto* next = guide->findChild<ZButton*>(QStringLiteral("GuidPage_Next"));
  ASSERT_TRUE(next);
  // The steps after VKeyboard, in order. The button text is checked before the click, when another
  // step still follows; after the fourth click the last step is reached and the button offers to
  // finish.
  const char* chain[] = {"ShortKeySetting", "DevBackup", "AppSetting", "DevSetting"};
  for (const char* step : chain) {
    EXPECT_EQ(next->text, QStringLiteral("下一个"));
    next->OnClicked();
    EXPECT_EQ(guide->CurrentStep(), QLatin1String(step));
    EXPECT_TRUE(guide->Player().Movie().isValid()) << step;
  }
  EXPECT_EQ(next->text, QStringLiteral("完成"));
  EXPECT_EQ(next->GetUserString("Finish"), QStringLiteral("1"));
  EXPECT_GE(next->width(), 76);
  // On the last step the same button closes the guide and no longer moves it on.
  next->OnClicked();
  EXPECT_TRUE(guide->isHidden());
  // Shown again it starts at the first step; a step can be clicked directly.
  Window()->ShowGuidPage();
  ASSERT_TRUE(PumpUntil([&] { return guide->CurrentStep() == QLatin1String("VKeyboard"); }));
  EXPECT_FALSE(guide->isHidden());
  // The step entries are options named after their step, so a step can be opened without passing
  // through those before it.
  guide->findChild<ZOptionUI*>(QStringLiteral("AppSetting"))->OnClicked();
  EXPECT_EQ(guide->CurrentStep(), QStringLiteral("AppSetting"));
  // A missing picture stops the movie where it is and leaves the label.
  EXPECT_FALSE(guide->Player().Load(QStringLiteral("skin/gif_win/en/none.gif")));
  EXPECT_NE(guide->Player().Movie().state(), QMovie::Running);
  guide->findChild<ZButton*>(QStringLiteral("GuidPage_Close"))->OnClicked();
  EXPECT_TRUE(guide->isHidden());
}

// The animation runs only while the guide can be seen: closed, or with the
// main window gone to the tray, it holds; seen again, it goes on.
TEST_F(DevSettingsWorld, GuideAnimatesOnlyWhileItCanBeSeen) {
  ASSERT_TRUE(StartPanel());
  // The main window has to be visible first, since the animation also depends on it.
  Window()->ShowWnd();
  Window()->ShowGuidPage();
  GuidPage* guide = GuidPage::GetInstance(*Window());
  ASSERT_TRUE(PumpUntil([&] { return guide->CurrentStep() == QLatin1String("VKeyboard"); }));
  QMovie& movie = guide->Player().Movie();
  EXPECT_EQ(movie.state(), QMovie::Running);
  Window()->hide();
  // Paused and not NotRunning: a paused QMovie keeps its frame and can go on from there.
  EXPECT_EQ(movie.state(), QMovie::Paused);
  Window()->ShowWnd();
  EXPECT_EQ(movie.state(), QMovie::Running);
  guide->findChild<ZButton*>(QStringLiteral("GuidPage_Close"))->OnClicked();
  EXPECT_EQ(movie.state(), QMovie::Paused);
  Window()->ShowGuidPage();
  EXPECT_EQ(movie.state(), QMovie::Running);
  guide->findChild<ZButton*>(QStringLiteral("GuidPage_Close"))->OnClicked();
}

// Every pop-up of this folder in both skins.
class DevSettingsShots : public DevSettingsWorld, public ::testing::WithParamInterface<int> {};

// Takes the pictures for one skin. File names carry the model and the skin, so the two runs and
// the two models do not overwrite each other's pictures.
TEST_P(DevSettingsShots, PopupsInBothSkins) {
  const int skin = GetParam();
  const std::string suffix = skin ? "_dark" : "_light";
  ASSERT_TRUE(StartPanel(skin));
  Window()->show();
  for (const char* model : {"NORVI_M16", "NORVI_DEV03"}) {
    ASSERT_TRUE(PlugTablet("t1", model));
    ZDevSettingPage* page = ShowSettings();
    PumpEvents(50);
    EXPECT_TRUE(Shoot(page, std::string("devsettings_") + model + suffix));
    if (auto* box = page->findChild<ZVBoxUI*>(QStringLiteral("ZDevSettingPage_ZBoxUI_Scroll"))) {
      // A position far down the content, for a second picture with the rows that the first one
      // cuts off.
      box->SetVScrollPos(10000);
      PumpEvents(50);
      EXPECT_TRUE(Shoot(page, std::string("devsettings_") + model + "_bottom" + suffix));
    }
    ASSERT_TRUE(UnplugTablet("t1"));
  }
  ASSERT_TRUE(PlugTablet());
  ZSeniorSettingPage* senior = ZSeniorSettingPage::GetInstance(Services().log, *Window());
  senior->ShowPage();
  PumpEvents(50);
  EXPECT_TRUE(Shoot(senior, "devsettings_senior" + suffix));
  // Leaves the pop-up by its cancel path, as a press outside would be an accept and store its
  // values.
  senior->OnCancel();
  {
    ZDevSettingPage* page = ShowSettings();
    // Shown with show() and not exec(), so the test keeps control and can take the picture. The
    // dialog is a local that goes away at the end of the block, before the page that is its
    // parent.
    ZMsgDlg dlg(page, ZMsgDlg::kOK | ZMsgDlg::kCancel);
    dlg.title->setVisible(false);
    dlg.text->SetText(QStringLiteral("确定要导入配置文件？此设备的所有当前设置将被覆盖"));
    dlg.FitToText();
    dlg.show();
    PumpEvents(50);
    EXPECT_TRUE(Shoot(&dlg, "devsettings_import_confirm" + suffix));
  }
  Window()->ShowGuidPage();
  GuidPage* guide = GuidPage::Existing();
  ASSERT_TRUE(PumpUntil([&] { return guide->CurrentStep() == QLatin1String("VKeyboard"); }));
  PumpEvents(100);
  EXPECT_TRUE(Shoot(Window(), "guide_step1" + suffix));
  {
    // Around the close button only the button itself shows: no accent-coloured mark beside it.
    auto* close = guide->findChild<ZButton*>(QStringLiteral("GuidPage_Close"));
    ASSERT_TRUE(close);
    const QImage shot = guide->grab().toImage();
    // Extends the button's area by 24 pixels to the left and below and by 8 above and to the
    // right. A 16 by 16 button at (500, 10) gives x 476 to 523 and y 2 to 49. Cutting with the
    // image's rectangle keeps pixelColor() inside the picture.
    const QRect around = QRect(close->mapTo(guide, QPoint(0, 0)), close->size()).adjusted(-24, -8, 8, 24) & shot.rect();
    const QColor accent = QColor::fromRgb(GetColor("Color_Norvi"));
    int marks = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
      for (int x = around.left(); x <= around.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        // Adds up the differences of the three channels and counts a pixel below 60 as accent, so
        // blended edge pixels are found too. For an accent of (200, 80, 20), a pixel of (190, 100,
        // 30) differs by 10 + 20 + 10 = 40 and counts.
        if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                std::abs(c.blue() - accent.blue()) < 60)
          ++marks;
      }
    EXPECT_EQ(marks, 0) << "accent pixels beside the guide's close button";
  }
  guide->findChild<ZOptionUI*>(QStringLiteral("DevSetting"))->OnClicked();
  PumpEvents(100);
  EXPECT_TRUE(Shoot(Window(), "guide_step5" + suffix));
  guide->hide();
  // Taken off the main window, the guide is no longer deleted along with it, so the delete that
  // follows is the one that destroys it. The pointer must not be used after that.
  guide->setParent(nullptr);
  delete guide;
}

// Runs the test once per skin: 0 is the light one, 1 the dark one.
INSTANTIATE_TEST_SUITE_P(Skins, DevSettingsShots, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel::testing
