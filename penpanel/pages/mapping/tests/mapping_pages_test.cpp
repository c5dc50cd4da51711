// The work-area page, its preview and the calibration dialog as real widgets
// (offscreen) against the real store in a private data folder, with a
// simulated desktop of one or two displays and the bus recorded.

#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/color_table.h"
#include "penpanel/model/settings.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/pages/mapping/screen_calibrate_dlg.h"
#include "penpanel/pages/mapping/screen_mapping_ui.h"
#include "penpanel/pages/mapping/work_area_page.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/tests/fake_desktop.h"

#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace penpanel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModel = "NORVI_DEV07";
// The simulated tablet's coordinate ranges. 50800 by 31750 is 16:10, a little taller than the 16:9
// displays, so the proportional area has to differ from the whole one, and the calibration taps
// are fractions of these two numbers.
constexpr int kMaxX = 50800, kMaxY = 31750;

// The simulated desktop, chosen before the first display is asked for.
const fs::path& SimDir() {
  // Both statics are set up once, on the first call, in this order: the folder has to exist before
  // its path goes into the environment. Later calls only return the path.
  static testing_support::TempDir dir;
  static const bool set = [] { return setenv("PENSUITE_SIM_DIR", dir.path().c_str(), 1) == 0; }();
  (void)set;
  return dir.path();
}
// Calls SimDir() while this file's globals are initialised, so the variable is set before a test
// body or a fixture runs.
const bool kSimSet = !SimDir().empty();

void SetDisplays(int count) {
  // Opening the stream empties the file, so each call replaces the earlier desktop. The stream
  // closes when the function returns, and only then is the JSON sure to be complete on disk.
  std::ofstream out(SimDir() / "displays.json");
  out << R"({"displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080})";
  if (count > 1) out << R"(, {"name": "DISPLAY2", "x": 1920, "y": 0, "width": 1920, "height": 1080})";
  // The same displays are listed twice in two forms: by position and size above, by edges here.
  // Right and bottom are one past the last pixel, so DISPLAY1 ends at 1920 where DISPLAY2 begins.
  out << R"(], "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080},
           "primary": true})";
  if (count > 1) out << R"(, {"name": "DISPLAY2", "rect": {"left": 1920, "top": 0, "right": 3840, "bottom": 1080}})";
  out << "]}";
}

void Shoot(QWidget* w, const std::string& name) {
  fs::create_directories(PENSUITE_SCREENS_DIR);
  w->grab().save(QString::fromStdString((fs::path(PENSUITE_SCREENS_DIR) / (name + ".png")).string()));
}

// A capture that looks like a desktop: a gradient with a bar.
QPixmap DesktopPicture(const QRect& d) {
  // An eighth of the display's size in each direction: 1920 x 1080 becomes 240 x 135.
  QPixmap p(d.width() / 8, d.height() / 8);
  QPainter painter(&p);
  QLinearGradient g(0, 0, p.width(), p.height());
  // The display at x = 0 starts blue and one placed elsewhere purple, which tells the two apart in
  // the pictures.
  g.setColorAt(0, d.x() == 0 ? QColor(40, 90, 160) : QColor(120, 60, 140));
  g.setColorAt(1, QColor(20, 20, 30));
  painter.fillRect(p.rect(), g);
  painter.fillRect(0, p.height() - 6, p.width(), 6, QColor(30, 30, 34));
  return p;
}

// Hands one pen tap straight to the dialog's message handler, with x in nArg1 and y in nArg2. The
// numbers are tablet coordinates, not screen pixels.
void Tap(int64_t x, int64_t y) {
  CmdMsgParam p;
  p.nArg1 = x, p.nArg2 = y;
  ZScreenCalibrateDlg::GetInstance(TheLogFile())->OnCmdMsg(QStringLiteral("CalibrateData"), p);
}

class MappingTest : public AppTest {
 protected:
  // Leaves a desktop of two displays, a default section for the model and a plain tablet as the
  // current device. No page is made yet, so a test can change the record or the displays before
  // the page first reads them.
  void SetUp() override {
    AppTest::SetUp();
    m_Desktop.screen = DesktopPicture;
    SetDisplays(2);
    Json::Value section;
    ASSERT_TRUE(GetDefaultDeviceSection(kModel, section));
    ASSERT_TRUE(SetDeviceSectionAndSave(kModel, section));
    UseDevice(0);
  }
  void TearDown() override {
    // The page was built with the fixture's desktop and log, so it has to go before the base class
    // tears down.
    m_Page.reset();
    AppTest::TearDown();
  }
  // Makes the simulated tablet current again with other capabilities: 0 for a plain tablet,
  // kCapMonitor for a pen display. The model code stays the same, so the stored section does too.
  void UseDevice(uint32_t caps) {
    DeviceInfo info;
    info.uuid = QStringLiteral("dev-1");
    info.modelCode = kModel;
    info.maxX = kMaxX;
    info.maxY = kMaxY;
    info.caps = caps;
    SetCurrentDeviceInfo(info);
  }
  // Loads the record afresh on every call, so the tests compare what was really saved and not what
  // the page holds in memory. EXPECT is used because ASSERT cannot stand in a function that
  // returns a value.
  ScreenMapCfg Stored() {
    ScreenMapCfg m;
    EXPECT_TRUE(LoadScreenMapCfg(m));
    return m;
  }
  // Changes the record behind the page's back. Tests that need an open page to show the change
  // call Reload() afterwards.
  void Store(const ScreenMapCfg& m) {
    ASSERT_TRUE(SaveScreenMapCfg(m));
    PumpEvents();
  }
  // A page of the main window's tab size, loaded as after "DevConnected".
  ZWorkAreaPage* Page() {
    // Made on the first call and returned again by later ones, so anything stored before that call
    // is what the page loads. Resetting m_Page makes the next call build a new one.
    if (!m_Page) {
      m_Page = std::make_unique<ZWorkAreaPage>(m_Desktop, Services().log, StandInOwner());
      m_Page->resize(960, 600);
      m_Page->show();
      PumpEvents();
      m_Page->OnCmdMsg(QStringLiteral("DevConnected"), {});
      PumpEvents();
    }
    return m_Page.get();
  }
  ZScreenMappingUI* Preview() { return Page()->GetMappingUI(); }
  template <class T>
  T* Find(const char* name) {
    T* w = Page()->findChild<T*>(QLatin1String(name));
    // Reports a wrong object name here, with the name, before the caller uses the pointer.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* Editor(const char* name) { return Find<ZEditUI>(name)->GetEditor(); }
  QString BoxText(const char* name) { return Editor(name)->text(); }
  // Types into a box as a user does: the box's text selected first.
  void TypeInto(const char* name, const char* keys) {
    QLineEdit* e = Editor(name);
    // With the text selected, the first accepted key replaces it all. The keys then arrive one by
    // one, so each text on the way passes the filter: "0.5" goes through "0" and "0.".
    e->selectAll();
    QTest::keyClicks(e, QString::fromLatin1(keys));
    PumpEvents();
  }
  void Reload() {
    Page()->OnCmdMsg(QStringLiteral("DevConfigChanged"), {});
    PumpEvents();
  }

  // Null until the first call of Page().
  std::unique_ptr<ZWorkAreaPage> m_Page;
};

TEST_F(MappingTest, AllScreensBoxShowsWithTwoDisplaysAndFollowsTheStore) {
  ZOptionUI* all = Find<ZOptionUI>("COptionUI_AllScreen");
  EXPECT_TRUE(all->isVisible());
  EXPECT_FALSE(all->IsSelected());
  ScreenMapCfg m = Stored();
  m.ScreenNum = -1;
  Store(m);
  Reload();
  EXPECT_TRUE(all->IsSelected());
  // Showing the stored choice must not write another one back.
  EXPECT_EQ(Stored().ScreenNum, -1);
  // Unchecking by the user maps the first screen.
  all->SetSelected(false, true);
  PumpEvents();
  EXPECT_EQ(Stored().ScreenNum, 0);

  // The display file is only read again on request, hence the reload. With a single display there
  // is no choice between one screen and all of them, so the box goes.
  SetDisplays(1);
  Reload();
  EXPECT_FALSE(all->isVisible());
}

TEST_F(MappingTest, AreaModelsStoreTheirAreaAndShowTheBoxesOnlyForCustom) {
  ZCombUI* comb = Find<ZCombUI>("ZCombUI_AreaModel");
  ZControlUI* edits = Find<ZControlUI>("ZHBoxUI_Edits");
  EXPECT_FALSE(edits->isVisible());
  ScreenMapCfg m = Stored();
  m.AreaModel = kAreaCustom;
  m.Left = 0.25f, m.Right = 0.5f;
  Store(m);
  Reload();
  EXPECT_TRUE(edits->isVisible());
  EXPECT_EQ(BoxText("ZEditUI_Left"), "0.250");
  EXPECT_EQ(BoxText("ZEditUI_Right"), "0.500");
  EXPECT_EQ(BoxText("ZEditUI_Top"), "0.000");
  EXPECT_EQ(BoxText("ZEditUI_Bottom"), "1.000");

  comb->SetCurSel(0, true);  // the whole tablet
  PumpEvents();
  EXPECT_EQ(Stored().AreaModel, kAreaWhole);
  EXPECT_FLOAT_EQ(Stored().Right, 1.0f);
  EXPECT_FALSE(edits->isVisible());

  comb->SetCurSel(1, true);  // proportional to the screen: 16:9 on a 16:10 tablet
  PumpEvents();
  const ScreenMapCfg p = Stored();
  EXPECT_EQ(p.AreaModel, kAreaProportional);
  EXPECT_FLOAT_EQ(p.Left, 0.0f);
  // At full width a 16:9 area needs 50800 * 9 / 16 = 28575 of the 31750 units of height, a
  // fraction of about 0.9.
  EXPECT_LT(p.Bottom - p.Top, 0.99f);

  comb->SetCurSel(2, true);  // custom keeps the area
  PumpEvents();
  EXPECT_EQ(Stored().AreaModel, kAreaCustom);
  // Compared with the proportional area's top, since changing to custom must carry that area over
  // and not fall back to the whole tablet.
  EXPECT_FLOAT_EQ(Stored().Top, p.Top);
  EXPECT_TRUE(edits->isVisible());
}

TEST_F(MappingTest, TypedAreaValuesAreFilteredClampedAndStored) {
  ScreenMapCfg m = Stored();
  m.AreaModel = kAreaCustom;
  Store(m);
  Reload();
  TypeInto("ZEditUI_Right", "0.5");
  EXPECT_EQ(BoxText("ZEditUI_Right"), "0.5");
  EXPECT_FLOAT_EQ(Stored().Right, 0.5f);
  EXPECT_GT(m_Bus->Count(QStringLiteral("UIConfigChanged")), 0);

  TypeInto("ZEditUI_Right", "0.7500");  // the sixth character is cut by the box
  EXPECT_EQ(BoxText("ZEditUI_Right"), "0.750");
  // The old text is selected when the refused key arrives. It must survive both keys, which shows
  // that a refused key does not even delete the selection.
  TypeInto("ZEditUI_Right", "2");       // greater than 1: refused
  TypeInto("ZEditUI_Right", "x");       // a letter: swallowed
  EXPECT_EQ(BoxText("ZEditUI_Right"), "0.750");
  EXPECT_FLOAT_EQ(Stored().Right, 0.75f);

  TypeInto("ZEditUI_Bottom", "0");  // a bottom of 0 is stored as 1
  EXPECT_FLOAT_EQ(Stored().Bottom, 1.0f);

  // A left past the right would leave Penhost no area: nothing is stored.
  TypeInto("ZEditUI_Left", "0.9");
  // The keys "0" and "0." still gave a usable area with a left of 0. Only the last one made it 0.9
  // against a right of 0.75, so the record keeps the values from before that key.
  EXPECT_FLOAT_EQ(Stored().Left, 0.0f);
  EXPECT_FLOAT_EQ(Stored().Right, 0.75f);
  // Leaving the box shows the stored value again.
  QFocusEvent out(QEvent::FocusOut);
  // The refused 0.9 stays in the box while it has the focus, and the stored 0 replaces it when the
  // focus leaves.
  QCoreApplication::sendEvent(Editor("ZEditUI_Left"), &out);
  EXPECT_EQ(BoxText("ZEditUI_Left"), "0.000");
}

TEST_F(MappingTest, RotationTurnsWhatTheBoxesShowAndStore) {
  ScreenMapCfg m = Stored();
  m.AreaModel = kAreaCustom;
  m.Left = 0.1f, m.Top = 0.2f, m.Right = 0.6f, m.Bottom = 0.9f;
  Store(m);
  Reload();
  // The second argument marks the change as the user's, so the page stores it.
  Find<ZOptionUI>("COptionUI_Rotate90")->SetSelected(true, true);
  PumpEvents();
  EXPECT_EQ(Stored().RotateAngle, 90);
  // Displayed: 1 - Bottom, Left, 1 - Top, Right.
  EXPECT_EQ(BoxText("ZEditUI_Left"), "0.100");
  // With the stored 0.1, 0.2, 0.6, 0.9 the boxes show 1 - 0.9 = 0.1, then 0.1, 1 - 0.2 = 0.8 and
  // 0.6.
  EXPECT_EQ(BoxText("ZEditUI_Top"), "0.100");
  EXPECT_EQ(BoxText("ZEditUI_Right"), "0.800");
  EXPECT_EQ(BoxText("ZEditUI_Bottom"), "0.600");
  TypeInto("ZEditUI_Left", "0.3");
  // The displayed left comes from the stored bottom at this angle, so typing 0.3 writes 1 - 0.3 =
  // 0.7 there.
  EXPECT_NEAR(Stored().Bottom, 0.7f, 1e-5);
  Reload();
  EXPECT_EQ(BoxText("ZEditUI_Left"), "0.300");
  // Still 1 - 0.2: typing in one box must leave the other stored edges alone.
  EXPECT_EQ(BoxText("ZEditUI_Right"), "0.800");
}

TEST_F(MappingTest, TheSwitchKeyCyclesScreensByDeviceKind) {
  Page();
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Page()->OnCmdMsg(QStringLiteral("HotKeySwitchDisplay"), {});
    // Read without pumping events, so the handler has to have saved the new screen by the time it
    // returns.
    seen.push_back(Stored().ScreenNum);
  }
  // From screen 0 a tablet goes to 1, then to all screens (-1), then back to 0. The second loop
  // starts from that 0, and a pen display never passes -1.
  EXPECT_EQ(seen, (std::vector<int>{1, -1, 0}));
  UseDevice(kCapMonitor);
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    Page()->OnCmdMsg(QStringLiteral("HotKeySwitchDisplay"), {});
    seen.push_back(Stored().ScreenNum);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
}

TEST_F(MappingTest, PreviewBoxesAndAStoredScreenOutOfRange) {
  ZScreenMappingUI preview(m_Desktop, Services().log);
  preview.resize(600, 400);
  preview.show();
  PumpEvents();
  // The desktop spans 3839 by 1079 between its edges. A margin of 10 on each side of 600 leaves a
  // width of 580, and 580 * 1079 / 3839 gives the height of 163.
  EXPECT_EQ(preview.GetAllScreensBox(), (MapRect{10, 0, 590, 163}));
  ASSERT_EQ(preview.GetScreenRects().size(), 2u);
  ScreenMapCfg m;
  m.ScreenNum = -2;  // written by someone else
  preview.SetMapping(m);
  // An unknown number falls back to the first screen and is never used as an index.
  EXPECT_EQ(preview.GetShownScreen(), 0);
  EXPECT_EQ(preview.GetScreenAreaRect(), preview.GetScreenRects()[0]);
  m.ScreenNum = -1;
  preview.SetMapping(m);
  EXPECT_EQ(preview.GetScreenAreaRect(), preview.GetAllScreensBox());
}

TEST_F(MappingTest, DragsRefreshTheBoxesLiveAndStoreOnRelease) {
  ScreenMapCfg m = Stored();
  m.AreaModel = kAreaCustom;
  Store(m);
  Reload();
  ZScreenMappingUI* preview = Preview();
  const MapRect area = preview->GetTabletAreaRect();
  // Half way down, so that the press meets the side edge and not a corner or the top.
  const int y = (area.top + area.bottom) / 2;
  // The right edge is grabbed just inside it (the rectangle's right is outside).
  const QPoint from(area.right - 1, y), to((area.left + area.right) / 2, y);
  QTest::mousePress(preview, Qt::LeftButton, {}, from);
  // A move names no button of its own. The held one goes in the fourth argument, which is what
  // makes this a drag.
  QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(preview, &move);
  PumpEvents();
  EXPECT_NEAR(BoxText("ZEditUI_Right").toFloat(), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(Stored().Right, 1.0f);  // nothing stored while the button is down
  QTest::mouseRelease(preview, Qt::LeftButton, {}, to);
  PumpEvents();
  EXPECT_NEAR(Stored().Right, 0.5f, 0.01f);
  // Dragging the edge all the way back stores exactly 1.
  QTest::mousePress(preview, Qt::LeftButton, {}, to - QPoint(1, 0));
  // The pointer ends 40 pixels beyond the area's first right edge, so the drag has to stop at the
  // limit of the tablet picture.
  QMouseEvent back(QEvent::MouseMove, QPoint(area.right + 40, y), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(preview, &back);
  QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(area.right + 40, y));
  PumpEvents();
  EXPECT_FLOAT_EQ(Stored().Right, 1.0f);
  // A press and release without movement reports nothing.
  const int reports = m_Bus->Count(QStringLiteral("TabletMapAreaChanged"));
  QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint((area.left + area.right) / 2, y));
  EXPECT_EQ(m_Bus->Count(QStringLiteral("TabletMapAreaChanged")), reports);
}

TEST_F(MappingTest, TheFirstDragOfTheWholeAreaSwitchesToCustomOnceAndKeepsTheDrag) {
  ZScreenMappingUI* preview = Preview();
  const MapRect area = preview->GetTabletAreaRect();
  const int y = (area.top + area.bottom) / 2;
  QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(area.left, y));
  // Events are pumped after each step, so the page's switch to custom and the record it hands back
  // reach the preview while the button is still down. The drag must go on from there and not jump
  // back.
  for (int step = 1; step <= 5; ++step) {
    QMouseEvent move(QEvent::MouseMove, QPoint(area.left + 10 * step, y), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(preview, &move);
    PumpEvents();
  }
  QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(area.left + 50, y));
  PumpEvents();
  EXPECT_EQ(m_Bus->Count(QStringLiteral("SetTabAreaModelToCustomArea")), 1);
  const ScreenMapCfg s = Stored();
  EXPECT_EQ(s.AreaModel, kAreaCustom);
  // The five steps of 10 pixels add up to 50, taken as a fraction of the area's starting width.
  EXPECT_NEAR(s.Left, 50.0f / (area.right - area.left), 0.01f);
  EXPECT_EQ(preview->GetTabletAreaRect().left, area.left + 50);
  EXPECT_TRUE(Find<ZControlUI>("ZHBoxUI_Edits")->isVisible());
}

TEST_F(MappingTest, APressOnAnotherDisplayMapsIt) {
  ScreenMapCfg m = Stored();
  m.ScreenNum = -1;
  Store(m);
  Reload();
  ZScreenMappingUI* preview = Preview();
  const MapRect second = preview->GetScreenRects().at(1);
  QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint((second.left + second.right) / 2, (second.top + second.bottom) / 2));
  PumpEvents();
  // ASSERT, because the next line reads the first record.
  ASSERT_EQ(m_Bus->Count(QStringLiteral("SelectedScreenChanged")), 1);
  EXPECT_EQ(m_Bus->Of(QStringLiteral("SelectedScreenChanged"))[0].param.asInt(), 1);
  EXPECT_EQ(Stored().ScreenNum, 1);
  EXPECT_EQ(preview->GetShownScreen(), 1);
  // The shown display, outside its screen area: nothing.
  ScreenMapCfg half = Stored();
  // Given to the preview only and not stored. The area now covers the left half of display 1, so a
  // press 3 pixels from its right edge lies on the shown display but outside the area.
  half.ScreenMapAreaRight = 0.5f;
  preview->SetMapping(half);
  const MapRect shown = preview->GetScreenRects().at(1);
  QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(shown.right - 3, (shown.top + shown.bottom) / 2));
  EXPECT_EQ(m_Bus->Count(QStringLiteral("SelectedScreenChanged")), 1);
}

TEST_F(MappingTest, DesktopChangesAreAnnouncedInOrder) {
  Page()->OnScreenCountChanged(2);
  PumpEvents();
  std::vector<QString> names;
  // Other messages may come in between; only the order of these three matters.
  for (const BusRecord& r : m_Bus->records)
    if (r.name == "DisplaySettingsChanged" || r.name == "DPIChanged" || r.name == "UpdateVKeyWndPosition")
      names.push_back(r.name);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "DisplaySettingsChanged");
  EXPECT_EQ(names[1], "DPIChanged");
  EXPECT_EQ(names[2], "UpdateVKeyWndPosition");
}

class CalibrateTest : public MappingTest {
 protected:
  ZScreenCalibrateDlg* Start() {
    ZScreenCalibrateDlg* dlg = ZScreenCalibrateDlg::GetInstance(Services().log);
    // Right and bottom are one past the last pixel, the form the dialog has to bring back to 1919
    // and 1079 to cover the screen exactly.
    dlg->StartCalibrate(0, 0, 0, 1920, 1080, QStringLiteral("dev-1"));
    PumpEvents();
    return dlg;
  }
  Json::Value StoredParam() { return DeviceSection(kModel) ? (*DeviceSection(kModel))["CalibrateParam"] : Json::Value(); }
  ZButton* Button(const char* name) { return ZScreenCalibrateDlg::GetInstance(Services().log)->findChild<ZButton*>(QLatin1String(name)); }
};

TEST_F(CalibrateTest, CoversTheScreenExactlyAndTapsWalkTheTargets) {
  ZScreenCalibrateDlg* dlg = Start();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->size(), QSize(1920, 1080));  // not one pixel over
  // 1920 / 12 = 160 and 1080 / 7.2 = 150, each less one. The last target lies at 11 and 6.2 of
  // those steps: 1760 and 930, less one.
  EXPECT_EQ(dlg->GetTargets()[0], QPoint(159, 149));
  EXPECT_EQ(dlg->GetTargets()[8], QPoint(1759, 929));
  EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(dlg->windowFlags(), Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  ZButton* restart = Button("ZScreenCalibrateDlg_ButtonUI_Restart");
  EXPECT_FALSE(restart->isVisible());
  for (int i = 0; i < 4; ++i) Tap(1000 + i, 2000 + i);
  EXPECT_EQ(dlg->GetNextIndex(), 4);
  EXPECT_TRUE(restart->isVisible());
  emit restart->Clicked(restart);
  EXPECT_EQ(dlg->GetNextIndex(), 0);
  EXPECT_FALSE(restart->isVisible());
  EXPECT_TRUE(dlg->isVisible());

  // A change of the desktop ends the calibration half way, and nothing of it may reach the store.
  dlg->OnCmdMsg(QStringLiteral("DisplaySettingsChanged"), {});
  EXPECT_FALSE(dlg->isVisible());
  Tap(1, 2);  // hidden: ignored
  EXPECT_EQ(dlg->GetNextIndex(), 0);
  EXPECT_TRUE(StoredParam().isNull() || StoredParam().empty());
}

TEST_F(CalibrateTest, NineTapsStoreTheCorrectionAndHide) {
  ZScreenCalibrateDlg* dlg = Start();
  // Taps exactly where the targets lie on the tablet: the identity.
  const int64_t xs[3] = {kMaxX / 12, kMaxX / 2, 11 * int64_t(kMaxX) / 12};
  // The same fractions as the screen targets, on the tablet's own ranges: x is 4233, 25400 or
  // 46566 and y is 4409, 15875 or 27340.
  const int64_t ys[3] = {static_cast<int64_t>(kMaxY / 7.199999999999999), kMaxY / 2,
                         static_cast<int64_t>(kMaxY * 6.199999999999999 / 7.199999999999999)};
  // Row by row, three taps to a row, in the order of the targets: the fifth tap is the centre,
  // (25400, 15875).
  for (int i = 0; i < 9; ++i) Tap(xs[i % 3], ys[i / 3]);
  EXPECT_FALSE(dlg->isVisible());
  Tap(5, 5);  // a tenth: ignored
  Json::Value expect(Json::arrayValue);
  for (int v : {65536, 0, 0, 0, 65536, 0, 65536}) expect.append(v);
  EXPECT_EQ(StoredParam(), expect) << StoredParam().toStyledString();
}

TEST_F(CalibrateTest, CollinearTapsStoreNothingAndAskAgain) {
  Json::Value before(Json::arrayValue);
  // Unlike the identity, so that both a lost and a replaced correction would show in the
  // comparison below.
  for (int v : {65000, 0, 10, 0, 65000, 20, 65536}) before.append(v);
  (*DeviceSection(kModel))["CalibrateParam"] = before;
  ASSERT_TRUE(SaveEKeySetting());
  ZScreenCalibrateDlg* dlg = Start();
  // The taps run from (1000, 2000) to (1800, 2800) in equal steps. Points on one line say nothing
  // about the direction across it, so no correction can be worked out from them.
  for (int i = 0; i < 9; ++i) Tap(1000 + 100 * i, 2000 + 100 * i);  // one line
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->GetNextIndex(), 0);
  EXPECT_EQ(StoredParam(), before);
  Shoot(dlg, "calibrate_dlg_failed_light");
  // No new Start() is needed: the failed round has put the dialog back to its first target.
  for (int i = 0; i < 9; ++i) Tap(777, 888);  // one spot
  EXPECT_EQ(StoredParam(), before);
}

// Every page and pop-up in both skins, with the simulated two-display desktop.
TEST_F(MappingTest, Screenshots) {
  for (int skin : {0, 1}) {
    SetSkinFolder(SkinFolderFor(skin));
    SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
    const std::string suffix = skin == 0 ? "_light" : "_dark";
    // The old page was built under the previous skin. It is dropped after the skin and colours are
    // set, so the next Page() builds one with the new look.
    m_Page.reset();
    ScreenMapCfg m = Stored();
    m.AreaModel = kAreaCustom;
    m.Left = 0.1f, m.Top = 0.15f, m.Right = 0.8f, m.Bottom = 0.9f;
    m.ScreenNum = 1;
    m.ScreenMapAreaRight = 0.75f;
    // The first pass leaves 90 in the store, and the second must start unturned as well.
    m.RotateAngle = 0;
    Store(m);
    // The detail page's background, which the tab shows through.
    Page()->setAutoFillBackground(true);
    QPalette pal = Page()->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(GetColor("SettingPageBK")));
    Page()->setPalette(pal);
    Shoot(Page(), "work_area_page" + suffix);
    Find<ZOptionUI>("COptionUI_Rotate90")->SetSelected(true, true);
    PumpEvents();
    Shoot(Page(), "work_area_page_rotated" + suffix);
    ZScreenCalibrateDlg* dlg = ZScreenCalibrateDlg::GetInstance(Services().log);
    // These edges match neither simulated display, so the rectangle is used as given and the
    // picture comes out smaller than the screen.
    dlg->StartCalibrate(0, 0, 0, 1279, 799, QStringLiteral("dev-1"));
    PumpEvents();
    Tap(100, 100);
    Tap(200, 100);
    Shoot(dlg, "calibrate_dlg" + suffix);
    // The dialog is a shared instance and would carry its state and look into the next pass.
    ZScreenCalibrateDlg::DeleteInstance();
  }
}

}  // namespace
}  // namespace penpanel::testing
