// The virtual-keyboard pages as real widgets (offscreen) against the real
// store in a private data folder: the window's geometry tables, its show and
// hide states, placement and bus filters; the preview's layouts and the key
// editor's results; the manager page's list, details and commits.

#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/app/tests/test_services.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/display_info.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/vkeyboard/ring_ui.h"
#include "penpanel/pages/vkeyboard/vkeyboard_mng_page.h"
#include "penpanel/pages/vkeyboard/vkeyboard_ui.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"
#include "penpanel/widgets/tests/fake_desktop.h"
#include "penpanel/widgets/tests/window_flags.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <json/reader.h>

#include <algorithm>
#include <set>

namespace penpanel {
namespace {

using testing::AppTest;
using testing::PumpEvents;

// The model code the keyboards are filed under. Its capitals matter: the bus test posts the
// lower-case form to tell messages that ignore letter case from those that do not.
const QString kModel = QStringLiteral("NORVI_DEV07");

// ---------------------------------------------------------------- geometry

// The keyboard lists the geometry looks a keyboard up in, empty.
class VKeyWndGeometry : public ::testing::Test {
  InstalledVKeyBoardStore m_Keyboards;
};

TEST_F(VKeyWndGeometry, TablesBySizeAndLayout) {
  struct Row {
    int size, type, keys;
    int outerW, outerH, keyW, keyH, columns, thickness, hGap, vGap, keyFont, titleBar, button;
  } rows[] = {
      {1, 1, 24, 374, 360, 72, 36, 4, 10, 10, 10, 0, 28, 16},  // the default keypad
      {0, 1, 24, 374, 360, 72, 36, 4, 10, 10, 10, 0, 28, 16},  // Size 0 is Size 1
      {9, 1, 24, 374, 360, 72, 36, 4, 10, 10, 10, 0, 28, 16},  // out of range: the smallest
      {-7, 0, 4, 370, 370, 72, 36, 1, 106, 10, 10, 0, 28, 16},
      {2, 0, 4, 470, 470, 86, 44, 1, 136, 10, 10, 2, 32, 20},
      {3, 2, 10, 342, 544, 122, 60, 2, 10, 20, 35, 8, 48, 28},
      {4, 3, 8, 810, 334, 160, 80, 4, 10, 24, 44, 14, 62, 36},
      {5, 1, 24, 994, 867, 194, 96, 4, 10, 32, 30, 20, 76, 46},
      {5, 0, 4, 990, 990, 194, 96, 1, 288, 10, 10, 20, 76, 46},
      {2, 9, 0, 510, 410, 86, 44, 1, 10, 10, 10, 2, 32, 20},  // unknown type: base content size
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "size " << r.size << " type " << r.type);
    // The key count is passed in, so no row needs a stored keyboard. Keys over columns gives the
    // rows of a grid: 24 over 4 is 6, 10 over 2 is 5, 8 over 4 is 2.
    const sVKeyWndGeometry g = VKeyWndGeometryFor(r.size, r.type, r.keys);
    // The table holds outer sizes while the lookup returns content sizes, so the frame is added to
    // both width and height before comparing.
    EXPECT_EQ(g.width + kVKeyWndFrame, r.outerW);
    EXPECT_EQ(g.height + kVKeyWndFrame, r.outerH);
    EXPECT_EQ(g.keyWidth, r.keyW);
    EXPECT_EQ(g.keyHeight, r.keyH);
    EXPECT_EQ(g.columns, r.columns);
    EXPECT_EQ(g.thickness, r.thickness);
    EXPECT_EQ(g.hGap, r.hGap);
    EXPECT_EQ(g.vGap, r.vGap);
    EXPECT_EQ(g.keyFont, r.keyFont);
    EXPECT_EQ(g.titleBarHeight, r.titleBar);
    EXPECT_EQ(g.buttonSize, r.button);
  }
  // A lookup that finds no keyboard still returns a full geometry, in size class 1 with one key.
  // Its key width of 100 occurs in none of the rows above, which tells this fallback from a real
  // layout.
  const sVKeyWndGeometry missing = GetVKeyWndGeometry("NO_SUCH_MODEL", "{none}");
  EXPECT_EQ(missing.sizeClass, 1);
  EXPECT_EQ(missing.keyCount, 1);
  EXPECT_EQ(missing.width, 500);
  EXPECT_EQ(missing.keyWidth, 100);
}

TEST_F(VKeyWndGeometry, PlacementStaysInsideTheDesktop) {
  // With inclusive edges the largest allowed x is 1919 - 374 = 1545 and the largest y is 1079 -
  // 360 = 719, so the window's last pixel column is 1918. For a window 2500 wide that limit would
  // be -581; the left and top edges win then, which gives (0, 0).
  const QRect desktop(QPoint(0, 0), QPoint(1919, 1079));  // inclusive right and bottom
  const QSize outer(374, 360);
  struct Row {
    QPoint want, got;
  } rows[] = {
      {{100, 100}, {100, 100}},    {{1800, 50}, {1545, 50}},  // beyond the right edge
      {{-300, -20}, {0, 0}},       {{500, 1000}, {500, 719}},  // below the bottom
      {{3000, 3000}, {1545, 719}},
  };
  for (const Row& r : rows) EXPECT_EQ(ClampVKeyWndPos(r.want, outer, desktop), r.got) << r.want.x() << "," << r.want.y();
  // A window larger than the desktop keeps its title bar on it.
  EXPECT_EQ(ClampVKeyWndPos({400, 400}, QSize(2500, 1500), desktop), QPoint(0, 0));
  // Two displays side by side, the second starting left of the first.
  EXPECT_EQ(ClampVKeyWndPos({-2000, 10}, outer, QRect(QPoint(-1280, 0), QPoint(1919, 1079))), QPoint(-1280, 10));
}

// ---------------------------------------------------------------- fixture

class VKeyBoardPages : public AppTest {
 protected:
  // A user without keyboards yet.
  VKeyBoardPages() { m_UserFiles["vk.js"] = "{}"; }
  // The constructor has put vk.js among the user files before this runs. The base comes first,
  // then the current device, because the preview and the manager page are given no model code by
  // the tests.
  void SetUp() override {
    AppTest::SetUp();
    DeviceInfo info;
    info.modelCode = kModel;
    info.uuid = "dev-" + kModel;
    SetCurrentDeviceInfo(info);
    // Creates the shared key editor with its two arguments; the tests later fetch the same one
    // through GetInstance() without any.
    ZKeySettingPage::GetInstance(m_Desktop, StandInOwner());
  }
  static void UseSkin(int skin) {
    // The folder is switched before the colour table is looked up, since that lookup names only
    // the file and not the skin.
    SetSkinFolder(SkinFolderFor(skin));
    SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
  }
  static QString Add(int type, int size = 0, int transparency = 0) {
    const QString guid = AddVKeyBoard(kModel, type);
    // Writes straight into the stored record, which lets a test store values outside the range,
    // such as a transparency of 500 or -40. The pointer is used unchecked because the GUID was
    // created one line earlier.
    FindVKeyBoard(kModel, guid)->Size = size;
    FindVKeyBoard(kModel, guid)->Transparency = transparency;
    return guid;
  }
  // Reads the file anew on each call, so a test sees what was really saved and not the store's
  // memory. The root maps a model code to an array of keyboards, each with its own Keys array. A
  // file that cannot be opened gives a null value, and indexing that yields null again, so a check
  // fails without a crash.
  static Json::Value VkFile() {
    QFile f(GetDataDir() + "/vk.js");
    Json::Value v;
    if (!f.open(QIODevice::ReadOnly)) return v;
    Json::Reader().parse(f.readAll().toStdString(), v);
    return v;
  }
  static std::vector<ZButton*> KeyButtons(QWidget* w) {
    std::vector<ZButton*> keys;
    // Key buttons are the ones without an object name; the pins are found by name and so drop out
    // here. isVisibleTo asks whether a button would show if the window did, so buttons of the
    // layout not in use are left out. The bus test relies on the first result being key 0.
    for (ZButton* b : w->findChildren<ZButton*>())
      if (b->objectName().isEmpty() && b->isVisibleTo(w)) keys.push_back(b);
    return keys;
  }
  static void Shoot(QWidget* w, const QString& name) {
    // The folder is made on demand. Only the saving is checked, not what the picture shows, and a
    // failed save lets the remaining pictures be taken.
    QDir().mkpath(PENSUITE_SCREENS_DIR);
    EXPECT_TRUE(w->grab().save(QString(PENSUITE_SCREENS_DIR "/%1.png").arg(name))) << name.toStdString();
  }
  static QRect Desktop() {
    const ScreenRect r = GetVirtualScreenRect();
    // The corner form of QRect keeps right and bottom inclusive, as ClampVKeyWndPos expects: a
    // desktop 1920 wide from 0 has right() 1919.
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
  }
};

// ---------------------------------------------------------------- the window

TEST_F(VKeyBoardPages, WindowNeverTakesFocusAndFollowsTheStoredTransparency) {
  struct Row {
    int transparency;
    double opacity;
  } rows[] = {{0, 1.0}, {50, 0.5}, {25, 0.75}, {500, 0.5}, {-40, 1.0}};
  // Each row adds its own keyboard and so gets its own window. The stored value is held to 0..50
  // and taken as percent: 25 gives 1 - 0.25 = 0.75, 500 counts as 50 and gives 0.5, -40 counts as
  // 0 and gives 1.0. The tolerance leaves room for rounding in the window's opacity.
  for (const Row& r : rows) {
    const QString guid = Add(kVKeyLayoutRect, 1, r.transparency);
    ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, guid, false, 0, false);
    ZVKeyBoardWnd* wnd = ZVKeyBoardWnd::FindWnd(kModel, guid);
    ASSERT_TRUE(wnd && wnd->isVisible());
    EXPECT_NEAR(wnd->windowOpacity(), r.opacity, 0.01) << r.transparency;
    const Qt::WindowFlags f = wnd->windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(f & Qt::FramelessWindowHint && f & Qt::WindowStaysOnTopHint && f & Qt::WindowDoesNotAcceptFocus);
    // The checks above name the flags the window cannot do without; this one compares the whole
    // set, so an added or dropped flag fails as well.
    EXPECT_EQ(f, penpanel_test::kWindowOwnFlags | penpanel_test::kAboveFlags | Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(wnd->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(wnd->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(wnd->parentWidget());
  }
  // Nothing is created for a keyboard the store does not have.
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, "{missing}", true, 0, false);
  EXPECT_FALSE(ZVKeyBoardWnd::FindWnd(kModel, "{missing}"));
}

TEST_F(VKeyBoardPages, ShowAndHideStates) {
  const QString a = Add(kVKeyLayoutRect);
  // Two keyboards of one device, because windows are kept per model code and GUID: closing one
  // must leave the other open.
  const QString b = Add(kVKeyLayoutHList);
  // The device's key: a first press opens at the cursor to stay, a second closes.
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, false, 0, true);
  ZVKeyBoardWnd* wa = ZVKeyBoardWnd::FindWnd(kModel, a);
  ASSERT_TRUE(wa);
  EXPECT_TRUE(wa->isVisible());
  EXPECT_TRUE(wa->IsKeptOpen());
  EXPECT_FALSE(wa->IsTimerActive());
  EXPECT_TRUE(ZVKeyBoardWnd::IsAnyWndVisible());
  // Another keyboard of the device opens its own window.
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, b, false, 0, true);
  ZVKeyBoardWnd* wb = ZVKeyBoardWnd::FindWnd(kModel, b);
  ASSERT_TRUE(wb && wb != wa);
  EXPECT_TRUE(wa->isVisible() && wb->isVisible());
  // The same call that opened the window closes it when repeated. The second keyboard's window is
  // checked afterwards to show that the press acts on its own keyboard only.
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, false, 0, true);
  EXPECT_FALSE(wa->isVisible());
  EXPECT_TRUE(ZVKeyBoardWnd::IsVKeyBoardVisible(kModel, b));
  EXPECT_FALSE(ZVKeyBoardWnd::IsVKeyBoardVisible(kModel, a));

  // A preview (size slider) hides at the timer's tick; one opened to stay does not.
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, true, kVKeyWndPreviewMs, false);
  EXPECT_TRUE(wa->isVisible());
  EXPECT_TRUE(wa->IsTimerActive());
  // The window was kept open when the device's key opened it, so closing it must have dropped that
  // state; otherwise the tick below could not hide it.
  EXPECT_FALSE(wa->IsKeptOpen());
  // The tick is called directly, so the test neither waits for kVKeyWndPreviewMs nor depends on
  // the clock.
  wa->OnTimeOut();
  EXPECT_FALSE(wa->isVisible());
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, true, 0, false);  // the enable switch
  // The window is already open to stay when this preview request arrives. The request must not
  // turn it into a preview, or moving the size slider would make an enabled keyboard vanish.
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, true, kVKeyWndPreviewMs, false);
  wa->OnTimeOut();
  EXPECT_TRUE(wa->isVisible());
  // The transparency slider brings a hidden window up as a preview too.
  wb->HideWnd();
  FindVKeyBoard(kModel, b)->Transparency = 30;
  ZVKeyBoardWnd::ApplyTransparency(StandInOwner(), kModel, b, kVKeyWndPreviewMs);
  EXPECT_TRUE(wb->isVisible());
  EXPECT_NEAR(wb->windowOpacity(), 0.7, 0.01);
  wb->OnTimeOut();
  EXPECT_FALSE(wb->isVisible());

  // Every show and hide reports itself, with the keyboard named.
  PumpEvents();
  // Messages still queued from the steps above were delivered first, so the emptied log holds just
  // the hide and the show that follow. The window is visible at this point, which makes the hide a
  // real change: index 0 is the hide, index 1 the show.
  m_Bus->records.clear();
  wa->HideWnd();
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, false, 0, false);
  const auto status = m_Bus->Of(msg::VKeyBoardWndVisibleStatuChanged);
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(status[1].param["DevRDCode"].asString(), kModel.toStdString());
  EXPECT_EQ(status[1].param["VKeyBoardID"].asString(), a.toStdString());
  ZVKeyBoardWnd::HideAllWnds();
  EXPECT_FALSE(ZVKeyBoardWnd::IsAnyWndVisible());
}

TEST_F(VKeyBoardPages, PlacementFirstAtTheScreenThenWhereItWas) {
  const QString a = Add(kVKeyLayoutRect);
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, false, 0, false);
  ZVKeyBoardWnd* w = ZVKeyBoardWnd::FindWnd(kModel, a);
  ASSERT_TRUE(w);
  // Opened this way, and with no earlier place, the window starts at the top left of the primary
  // screen's usable area; the device's key opens it at the cursor.
  EXPECT_EQ(w->pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
  EXPECT_EQ(w->size(), QSize(374, 360));
  const QRect desktop = Desktop();
  // Offset from the desktop's own corner, which need not be (0, 0) when a display lies left of or
  // above the primary one.
  const QPoint moved = desktop.topLeft() + QPoint(40, 30);
  w->move(moved);
  w->HideWnd();
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, false, 0, false);
  EXPECT_EQ(w->pos(), moved);
  // A place beyond the right edge comes back with the window's right edge just inside.
  w->move(desktop.right() + 500, desktop.top() + 10);
  w->HideWnd();
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, false, 0, false);
  // 374 is the outer width at Size 1. Only x is corrected; y was inside the desktop and stays at
  // top + 10.
  EXPECT_EQ(w->pos(), QPoint(desktop.right() - 374, desktop.top() + 10));
  // A larger size re-clamps with the outer size; a screen change keeps it inside too.
  FindVKeyBoard(kModel, a)->Size = 5;
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, true, 0, false);
  EXPECT_EQ(w->size(), QSize(994, 867));
  // The window stood at right - 374 and is now 994 wide, so without a new clamp it would reach 620
  // pixels past the edge. The store is changed first because showing the window is what makes it
  // read the new size.
  EXPECT_LE(w->geometry().right(), desktop.right());
  w->move(desktop.right(), desktop.bottom());
  m_Bus->records.clear();
  PostCmdMsg(msg::UpdateVKeyWndPosition, {});
  PumpEvents();
  // The expected place is worked out from where the last hide left the window, right - 374 and top
  // + 10, and not from the corner it was just moved to: a move with no hide after it is not
  // remembered. The message is posted, so it takes effect only once events are pumped.
  EXPECT_EQ(w->pos(), ClampVKeyWndPos(QPoint(desktop.right() - 374, desktop.top() + 10), w->size(), desktop));
}

TEST_F(VKeyBoardPages, GridAndRingLayouts) {
  struct Row {
    int type, size, rows, columns, keyW, keyH;
  } rows[] = {{kVKeyLayoutRect, 1, 6, 4, 72, 36}, {kVKeyLayoutHList, 0, 2, 4, 72, 36},
              {kVKeyLayoutVList, 3, 5, 2, 122, 60}, {kVKeyLayoutRect, 5, 6, 4, 194, 96}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << r.type << " size " << r.size);
    const QString guid = Add(r.type, r.size);
    ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, guid, false, 0, false);
    ZVKeyBoardWnd* w = ZVKeyBoardWnd::FindWnd(kModel, guid);
    PumpEvents();
    const std::vector<ZButton*> keys = KeyButtons(w);
    ASSERT_EQ(static_cast<int>(keys.size()), r.rows * r.columns);
    // Distinct coordinates show the shape without naming positions: 24 keys on 6 different y and 4
    // different x have just one cell each. Positions are mapped to the window because a key's own
    // pos() is relative to its direct parent.
    std::set<int> ys, xs;
    for (ZButton* k : keys) {
      EXPECT_EQ(k->size(), QSize(r.keyW, r.keyH));
      ys.insert(k->mapTo(w, QPoint()).y());
      xs.insert(k->mapTo(w, QPoint()).x());
    }
    EXPECT_EQ(static_cast<int>(ys.size()), r.rows);
    EXPECT_EQ(static_cast<int>(xs.size()), r.columns);
    // Each window holds both pin buttons, and the layout decides which one shows: this one for the
    // grids, the other for the ring.
    EXPECT_TRUE(w->findChild<ZButton*>(kVKeyWndDing)->isVisibleTo(w));
    EXPECT_FALSE(w->findChild<ZButton*>(kVKeyWndDingRing)->isVisibleTo(w));
  }
  const QString ring = Add(kVKeyLayoutRing, 2);
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, ring, false, 0, false);
  ZVKeyBoardWnd* w = ZVKeyBoardWnd::FindWnd(kModel, ring);
  ASSERT_TRUE(w->GetRing());
  EXPECT_EQ(w->size(), QSize(470, 470));
  EXPECT_EQ(w->GetRing()->painter.thickness, 136);
  // Four sectors of 90 degrees start at 45, so each is centred on an axis: 45 to 135 is the top
  // one, and the last runs from 315 past 360 to 45 and is the right-hand one.
  std::vector<int> starts;
  for (int i = 0; i < w->GetRing()->painter.GetArcCount(); ++i) {
    const ZRingArc* arc = w->GetRing()->painter.GetArc(i);
    starts.push_back(arc->start);
    EXPECT_EQ(arc->span, 90);
    // The arc carries its key index, which is how a clicked sector leads back to a key.
    EXPECT_EQ(arc->userValue, i);
    EXPECT_EQ(arc->name, MakeKeyItemName(kVKeyWndArcPrefix, i));
  }
  EXPECT_EQ(starts, (std::vector<int>{45, 135, 225, 315}));
  EXPECT_FALSE(w->findChild<ZButton*>(kVKeyWndDing)->isVisibleTo(w));
  EXPECT_TRUE(w->findChild<ZButton*>(kVKeyWndDingRing)->isVisibleTo(w));
  // The pin survives hiding and shows in both bars.
  QTest::mousePress(w->findChild<ZButton*>(kVKeyWndDingRing), Qt::LeftButton);
  // A press alone sets the pin; no release was sent.
  EXPECT_TRUE(w->IsPinned());
  w->HideWnd();
  EXPECT_TRUE(w->IsPinned());
}

TEST_F(VKeyBoardPages, BusMessagesReachOnlyTheirVisibleWindow) {
  const QString a = Add(kVKeyLayoutRect);
  const QString b = Add(kVKeyLayoutRect);
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, a, false, 0, false);
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, b, false, 0, false);
  ZVKeyBoardWnd* wa = ZVKeyBoardWnd::FindWnd(kModel, a);
  ZVKeyBoardWnd* wb = ZVKeyBoardWnd::FindWnd(kModel, b);
  // The key that carries the model code differs between messages, RDCode for most and DevRDCode
  // for a deletion, so the caller names it. A null GUID leaves VKeyBoardID out, while an empty but
  // non-null string would still be sent. Posted messages are queued, hence the pump before any
  // check.
  auto post = [](const char* name, const char* codeKey, const QString& code, const QString& guid) {
    CmdMsgParam p;
    p.jsParam[codeKey] = code.toStdString();
    if (!guid.isNull()) p.jsParam["VKeyBoardID"] = guid.toStdString();
    PostCmdMsg(name, p);
    PumpEvents();
  };
  // Names and key changes: model code and GUID compared without letter case.
  FindVKeyBoard(kModel, a)->CustomName = "Left hand";
  post(msg::VKeyBoard_NameChanged, "RDCode", kModel.toLower(), a.toUpper());
  EXPECT_EQ(wa->findChild<ZLabelUI*>("ZVKeyBoardWnd_Title")->text, "Left hand");
  sKeyFunc key;
  key.EKFunc = kFuncCombo;
  // Key code 65 shows as "A". The store is changed directly, so the label can change only once the
  // window gets the message and reads its key again.
  key.Keys = {65};
  FindVKeyBoard(kModel, b)->SetKey(0, key);
  post(msg::VKeyBoard_KeySettingChanged, "RDCode", kModel, b);
  EXPECT_EQ(KeyButtons(wb).front()->text, "A");
  EXPECT_NE(KeyButtons(wa).front()->text, "A");
  // Removal by another model's code, or with the code in another case, changes nothing.
  post(msg::DevRemoved, "RDCode", "NORVI_DEV01", QString());
  post(msg::DevRemoved, "RDCode", kModel.toLower(), QString());
  EXPECT_TRUE(wa->isVisible() && wb->isVisible());
  // Only the window of the named keyboard closes, although both belong to the same model.
  post(msg::VKeyboardDeleted, "DevRDCode", kModel, b);
  EXPECT_TRUE(wa->isVisible());
  EXPECT_FALSE(wb->isVisible());
  // A hidden window drops what comes; its next show brings it up to date.
  FindVKeyBoard(kModel, b)->CustomName = "Later";
  post(msg::VKeyBoard_NameChanged, "RDCode", kModel, b);
  EXPECT_FALSE(wb->isVisible());
  // The title changes here without another message, so showing a window must read the stored name
  // again.
  ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, b, false, 0, false);
  EXPECT_EQ(wb->findChild<ZLabelUI*>("ZVKeyBoardWnd_Title")->text, "Later");
  post(msg::ResetToDefaultConfig, "RDCode", kModel, QString());
  post(msg::DevRemoved, "RDCode", kModel, QString());
  EXPECT_FALSE(ZVKeyBoardWnd::IsAnyWndVisible());
}

// ---------------------------------------------------------------- the preview

TEST_F(VKeyBoardPages, PreviewLayouts) {
  struct Row {
    int type, items, rows;
    QSize size;
  } rows[] = {{kVKeyLayoutRect, 24, 6, {364, 306}}, {kVKeyLayoutVList, 10, 5, {196, 288}},
              {kVKeyLayoutHList, 8, 2, {364, 120}}};
  // The keyboards are added with Size 0, and their preview keys are 72 by 36, the same as the
  // window's keys at Size 1.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // Only the GUID is passed; the keyboard is found because SetUp made kModel the current device.
    ZVKeyBoardUI preview(Add(r.type));
    preview.show();
    PumpEvents();
    EXPECT_EQ(preview.size(), r.size);
    const auto items = preview.findChildren<ZOptionUI*>();
    ASSERT_EQ(static_cast<int>(items.size()), r.items);
    std::set<int> ys;
    for (ZOptionUI* item : items) {
      EXPECT_EQ(item->size(), QSize(72, 36));
      ys.insert(item->mapTo(&preview, QPoint()).y());
    }
    EXPECT_EQ(static_cast<int>(ys.size()), r.rows);
    // The index counts from 0 and ends the object name, so this is the fourth key.
    EXPECT_EQ(preview.FindKeyItem(3)->objectName(), "ZVKeyBoardUI_ZOptionUI_VKeyBoard_KeyItem_3");
  }
  ZVKeyBoardUI ring(Add(kVKeyLayoutRing));
  // The ring is there straight from the constructor: this preview is neither shown nor pumped
  // before its size and sectors are read.
  ASSERT_TRUE(ring.GetRing());
  EXPECT_EQ(ring.size(), QSize(360, 360));
  EXPECT_EQ(ring.GetRing()->painter.thickness, 112);
  std::vector<int> starts;
  for (int i = 0; i < 4; ++i) starts.push_back(ring.GetRing()->painter.GetArc(i)->start);
  EXPECT_EQ(starts, (std::vector<int>{45, 135, 225, 315}));
  ZVKeyBoardUI missing(QStringLiteral("{not-there}"));
  // An unknown GUID gives an empty preview, with neither ring nor key items.
  EXPECT_FALSE(missing.GetRing());
  EXPECT_TRUE(missing.findChildren<ZOptionUI*>().isEmpty());
  // The default keys 6 and 7 show the modifier and the key's own name.
  ZVKeyBoardUI pad(Add(kVKeyLayoutRect));
  // The index counts from 0, so 5 is the sixth key.
  EXPECT_EQ(pad.FindKeyItem(5)->text, "Shift+[");
}

TEST_F(VKeyBoardPages, PreviewStoresWhatTheEditorReturns) {
  const QString guid = Add(kVKeyLayoutRing);
  ZVKeyBoardUI preview(guid);
  preview.show();
  ZRingUI* ring = preview.GetRing();
  // Fixes the geometry the clicks below rely on: centre (180, 180), radius 180 and thickness 112
  // make a band from 68 to 180. The point (330, 180) lies 150 from the centre at angle 0, inside
  // the sector that starts at 315 and wraps past 360, which is index 3.
  ring->resize(360, 360);
  // A press on the ring's right-hand sector selects it at once and opens the editor.
  QTest::mousePress(ring, Qt::LeftButton, Qt::NoModifier, QPoint(330, 180));
  ASSERT_EQ(m_Bus->Count(msg::ShowKeySettingPage), 1);
  const int index = static_cast<int>(ring->ArcAt(330, 180)->userValue);
  EXPECT_TRUE(ring->ArcAt(330, 180)->selected);
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->GetKeySource(), kVKeyEditorSource);
  EXPECT_EQ(editor->GetPlaceKind(), kVKeyEditorPosition);
  QString name, tag;
  int at = -1;
  sKeyFunc rec;
  // Reads back what the preview handed to the editor. The index says which key a result belongs
  // to, and the tag later tells the preview's own results from those of other openers.
  editor->GetKeyFunc(name, at, rec, tag);
  EXPECT_EQ(at, index);
  EXPECT_EQ(tag, kVKeyEditorTag);

  // Keys captured while editing are stored and saved at once, selection kept.
  rec.EKFunc = kFuncCombo;
  rec.Keys = {17, 90};
  editor->SetKeyFunc(QString(), index, rec, kVKeyEditorTag);
  // Dispatched and not posted: the handler has run by the time the call returns, so the file can
  // be checked without pumping events.
  DispatchCmdMsg(msg::ZKeySettingPage_UpdatedKeySetting, {});
  // Position 0 is the only keyboard of this model, and the inner Keys holds the codes of that one
  // key, so the last index picks the second code.
  EXPECT_EQ(VkFile()[kModel.toStdString()][0]["Keys"][index]["Keys"][1].asInt(), 90);
  EXPECT_TRUE(ring->ArcAt(330, 180)->selected);
  EXPECT_EQ(ring->ArcAt(330, 180)->text, KeyFuncText(rec, kModel, false));
  // OK stores, announces and clears the selection.
  rec.Keys = {17, 89};
  editor->SetKeyFunc(QString(), index, rec, kVKeyEditorTag);
  // Lets anything queued by the live update arrive before the log is cleared, so that the single
  // announcement counted below comes from OK.
  PumpEvents();
  m_Bus->records.clear();
  DispatchCmdMsg(msg::ZKeySettingPanel_OK, {});
  EXPECT_FALSE(ring->ArcAt(330, 180)->selected);
  const auto changed = m_Bus->Of(msg::VKeyBoard_KeySettingChanged);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].param["VKeyBoardID"].asString(), guid.toStdString());
  EXPECT_EQ(VkFile()[kModel.toStdString()][0]["Keys"][index]["Keys"][1].asInt(), 89);

  // Another opener's result, or any result while the preview is hidden, is not stored.
  sKeyFunc other;
  other.EKFunc = kFuncRun;
  editor->SetKeyFunc("HKey1", index, other, "ZPlateShortcutPage");
  // The tag is another opener's, so the result is dropped although the index is valid and the
  // preview is visible.
  DispatchCmdMsg(msg::ZKeySettingPanel_OK, {});
  editor->SetKeyFunc(QString(), index, other, kVKeyEditorTag);
  // Now the tag is right but the preview is hidden. Both cases use a record unlike the stored one,
  // so a wrong store would show in the comparison below.
  preview.hide();
  DispatchCmdMsg(msg::ZKeySettingPanel_OK, {});
  sKeyFunc stored;
  FindVKeyBoard(kModel, guid)->GetKey(index, stored);
  EXPECT_TRUE(stored.Equals(rec));
  // A bad index from the editor changes nothing.
  preview.show();
  editor->SetKeyFunc(QString(), 99, other, kVKeyEditorTag);
  // The ring has four keys, so index 99 must neither overwrite one nor lengthen the list.
  DispatchCmdMsg(msg::ZKeySettingPanel_OK, {});
  EXPECT_EQ(FindVKeyBoard(kModel, guid)->KeyCount(), 4);
}

TEST_F(VKeyBoardPages, CancelUndoesTheLiveUpdates) {
  const QString guid = Add(kVKeyLayoutVList);
  ZVKeyBoardUI preview(guid);
  preview.show();
  PumpEvents();
  QTest::mouseClick(preview.FindKeyItem(3), Qt::LeftButton);
  PumpEvents();
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  for (int code : {65, 66}) {  // two captured keys, each stored at once
    // The record grows from {65} to {65, 66} and both states reach the file. Cancel therefore has
    // to return to the key as it was before editing began, not just one update back.
    rec.Keys.push_back(code);
    editor->SetKeyFunc(QString(), 3, rec, kVKeyEditorTag);
    DispatchCmdMsg(msg::ZKeySettingPage_UpdatedKeySetting, {});
  }
  EXPECT_EQ(VkFile()[kModel.toStdString()][0]["Keys"][3]["Keys"].size(), 2u);
  EXPECT_EQ(preview.FindKeyItem(3)->text, KeyFuncText(rec, kModel, false));
  DispatchCmdMsg(msg::ZKeySettingPanel_Cancel, {});
  sKeyFunc stored;
  FindVKeyBoard(kModel, guid)->GetKey(3, stored);
  EXPECT_TRUE(stored.Equals(sKeyFunc()));
  // An unset key has no Keys entry in the file, so the value is null and not an empty array. This
  // also shows that the undo is saved and not kept in memory only.
  EXPECT_TRUE(VkFile()[kModel.toStdString()][0]["Keys"][3]["Keys"].isNull());
  EXPECT_EQ(preview.FindKeyItem(3)->text, KeyFuncText(sKeyFunc(), kModel, false));
  EXPECT_FALSE(preview.FindKeyItem(3)->IsSelected());
  // After OK, a later Cancel has nothing to undo.
  editor->SetKeyFunc(QString(), 3, rec, kVKeyEditorTag);
  DispatchCmdMsg(msg::ZKeySettingPage_UpdatedKeySetting, {});
  // OK makes the stored record final. If the preview still held the earlier one, the Cancel that
  // follows would bring the empty key back.
  DispatchCmdMsg(msg::ZKeySettingPanel_OK, {});
  DispatchCmdMsg(msg::ZKeySettingPanel_Cancel, {});
  FindVKeyBoard(kModel, guid)->GetKey(3, stored);
  EXPECT_TRUE(stored.Equals(rec));
}

TEST_F(VKeyBoardPages, ListPreviewKeyClickSelectsAndOpensTheEditor) {
  ZVKeyBoardUI preview(Add(kVKeyLayoutHList));
  preview.show();
  PumpEvents();
  ZOptionUI* item = preview.FindKeyItem(6);
  // A full click, press and release, while the ring's sector above reacts to the press alone.
  QTest::mouseClick(item, Qt::LeftButton);
  EXPECT_TRUE(item->IsSelected());
  EXPECT_EQ(m_Bus->Count(msg::ShowKeySettingPage), 1);
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  rec.Keys = {66};
  ZKeySettingPage::GetInstance()->SetKeyFunc(QString(), 6, rec, kVKeyEditorTag);
  DispatchCmdMsg(msg::ZKeySettingPanel_OK, {});
  EXPECT_FALSE(item->IsSelected());
  // Text and tool tip are refreshed by the dispatched OK itself, with no pump in between.
  EXPECT_EQ(item->text, "B");
  EXPECT_EQ(item->toolTip(), "B");
}

// The controls' defaults a ring is made with.
class VKeyBoardRing : public ::testing::Test {
  InstalledControlDefaults m_Controls;
};

TEST_F(VKeyBoardRing, HoverMakesOneSectorHotAndLeavingClearsIt) {
  ZRingUI ring(100);
  // Centre (150, 150), radius 150 and thickness 100 give a band from 50 to 150. The points used
  // below are (250, 50), 141 away at 45 degrees in sector 0, and (50, 50), equally far at 135
  // degrees in sector 1.
  ring.resize(300, 300);
  for (int i = 0; i < 4; ++i) {
    ring.painter.AddArc(ZRingArc(i * 90, 90, Qt::cyan, MakeKeyItemName("r", i)));
    // The text is set on the ring's own arc after it has been added; it is what becomes the tool
    // tip.
    ring.painter.GetArc(i)->text = QString("key %1").arg(i);
  }
  ZRingArc* right = ring.UpdateHotArc({250, 50});
  ASSERT_TRUE(right);
  EXPECT_EQ(right->state, 1);
  EXPECT_EQ(ring.toolTip(), right->text);
  ZRingArc* top = ring.UpdateHotArc({50, 50});
  ASSERT_TRUE(top && top != right);
  EXPECT_EQ(right->state, 0);
  EXPECT_FALSE(ring.UpdateHotArc({150, 150}));  // the hole in the middle
  EXPECT_EQ(top->state, 0);
  // Makes the sector hot again, since the hole has just cleared it; otherwise the leave event
  // would have nothing to clear.
  ring.UpdateHotArc({50, 50});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&ring, &leave);
  EXPECT_EQ(top->state, 0);
  EXPECT_TRUE(ring.toolTip().isEmpty());
  // Clicks on release only when asked.
  int clicks = 0;
  QObject::connect(&ring, &ZRingUI::RingArcClicked, [&](ZRingUI*, ZRingArc*) { ++clicks; });
  ring.clickOnRelease = true;
  // The point is 130 from the centre and so in the band. The press must emit nothing, which shows
  // that the flag moves the click to the release instead of adding a second one.
  QTest::mousePress(&ring, Qt::LeftButton, Qt::NoModifier, QPoint(280, 150));
  EXPECT_EQ(clicks, 0);
  QTest::mouseRelease(&ring, Qt::LeftButton, Qt::NoModifier, QPoint(280, 150));
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- the manager page

int CharWidth(const QString& s) { return static_cast<int>(s.size()) * 12; }   // 13 characters fit in 160
// A width per character stands in for font metrics, so the results do not depend on installed
// fonts.
int WideWidth(const QString& s) { return static_cast<int>(s.size()) * 20; }    // 8 fit

TEST(VKeyBoardName, WidthCut) {
  struct Row {
    const char* in;
    int (*width)(const QString&);
    const char* out;
  } rows[] = {
      {"abcdefghijklmnopq", CharWidth, "abcdefghijklm"},  // the longest prefix that fits
      {"abcdefghijklm", CharWidth, "abcdefghijklm"},      // fits whole
      {"abcdefghijklmn", WideWidth, "abcdefghijklmn"},    // even ten are too wide: left as typed
      {"abcdefghij", WideWidth, "abcdefghij"},            // ten characters or fewer stay
  };
  // At 12 a character, 13 take 156 of the 160 allowed and 14 take 168, so 17 characters are cut to
  // 13. At 20 a character even ten take 200; no prefix of at least ten fits, and the name comes
  // back whole.
  for (const Row& r : rows) EXPECT_EQ(CutVKeyBoardName(r.in, r.width), QString(r.out)) << r.in;
}

class ManagerPage : public VKeyBoardPages {
 protected:
  void SetUp() override {
    // The page is created last, when the device and the key editor are in place. Keyboards a test
    // adds later through the store are not on it until RefreshVKeyBoardList runs.
    VKeyBoardPages::SetUp();
    m_Page = std::make_unique<ZVKeyBoardMngPage>(StandInOwner());
    m_Page->resize(1000, 700);
    m_Page->show();
  }
  void TearDown() override {
    // The page goes before the base is torn down. Left to the member's own destructor, it would
    // outlive TearDown and everything released there.
    m_Page.reset();
    VKeyBoardPages::TearDown();
  }
  template <class T>
  T* Find(const char* name) {
    // Gives null for a name that does not exist; most callers use the result unchecked, so a
    // renamed control crashes its test.
    return m_Page->findChild<T*>(QLatin1String(name));
  }
  QList<ZOptionUI*> Rows() { return m_Page->findChildren<ZOptionUI*>("ZVKeyBoardMngPage_ZOptionUI_VKeyBoardItem"); }
  // On both sides index 0 is the empty state; index 1 is the list on the left and the details on
  // the right.
  int LeftPage() { return Find<ZTabCtrl>("ZVKeyBoardMngPage_LeftTab")->GetTabWidget()->currentIndex(); }
  int RightPage() { return Find<ZTabCtrl>("ZVKeyBoardMngPage_RightTab")->GetTabWidget()->currentIndex(); }
  void AddByPanel(int type) {
    QTest::mousePress(Find<ZButton>("ZVKeyBoardMngPage_ZButtonUI_AddVK"), Qt::LeftButton);
    // A failed assertion here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(Find<ZVBoxUI>("ZVKeyBoardMngPage_TypePanel")->isVisible());
    // The type buttons share one object name, so the layout in userValue tells them apart.
    for (ZButton* b : m_Page->findChildren<ZButton*>("ZVKeyBoardMngPage_ZOptionUI_VKeyBoardType"))
      if (b->userValue == type) QTest::mousePress(b, Qt::LeftButton);
  }
  // Answers the delete question when it comes up.
  void AnswerDelete(bool ok) {
    // The answer is queued before the press because the press does not return until the question
    // is closed. The timer of 0 fires inside the dialog's own event loop, finds the visible
    // message box and presses one of its buttons. Set up after the press, it would never get to
    // run. If no box is open, it does nothing.
    QTimer::singleShot(0, [ok] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<ZMsgDlg*>(w); dlg && dlg->isVisible())
          QTest::mousePress(ok ? dlg->okButton : dlg->cancelButton, Qt::LeftButton);
    });
    QTest::mousePress(Find<ZButton>("ZVKeyBoardMngPage_ZButtonUI_DeleteVK"), Qt::LeftButton);
  }
  std::unique_ptr<ZVKeyBoardMngPage> m_Page;
};

TEST_F(ManagerPage, AddSelectDeleteAndTheEmptyState) {
  EXPECT_EQ(ZVKeyBoardMngPage::Instance(), m_Page.get());
  m_Page->RefreshVKeyBoardList(QString());
  EXPECT_EQ(LeftPage(), 0);
  EXPECT_EQ(RightPage(), 0);
  const QString rect = GetVKeyBoardTypeName(kVKeyLayoutRect);
  AddByPanel(kVKeyLayoutRect);
  AddByPanel(kVKeyLayoutRect);
  EXPECT_FALSE(Find<ZVBoxUI>("ZVKeyBoardMngPage_TypePanel")->isVisible());
  ASSERT_EQ(Rows().size(), 2);
  EXPECT_EQ(LeftPage(), 1);
  EXPECT_EQ(RightPage(), 1);
  // The new keyboard is selected, named with the first free number and saved.
  std::vector<QString> ids;
  GetVKeyBoardIDs(kModel, ids);
  EXPECT_EQ(m_Page->CurrentGuid(), ids[1]);
  // The first of this type has the plain type name, so the second gets the number 1.
  EXPECT_EQ(Find<ZEditUI>("ZVKeyBoardMngPage_ZEditUI_VKeyBoardName")->GetText(), rect + "1");
  EXPECT_EQ(VkFile()[kModel.toStdString()].size(), 2u);
  ASSERT_TRUE(m_Page->Preview());
  EXPECT_EQ(m_Page->Preview()->GetGuid(), ids[1]);
  // Cancel keeps it; OK deletes it, selects the first remaining one and announces it.
  AnswerDelete(false);
  EXPECT_EQ(GetVKeyBoardList(kModel).size(), 2u);
  AnswerDelete(true);
  EXPECT_EQ(GetVKeyBoardList(kModel).size(), 1u);
  EXPECT_EQ(m_Page->CurrentGuid(), ids[0]);
  const auto deleted = m_Bus->Of(msg::VKeyboardDeleted);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].param["VKeyBoardID"].asString(), ids[1].toStdString());
  EXPECT_EQ(deleted[0].param["DevRDCode"].asString(), kModel.toStdString());
  // Deletes the last keyboard: both sides return to the empty state, and the model's entry leaves
  // the file altogether instead of staying as an empty array.
  AnswerDelete(true);
  EXPECT_EQ(Rows().size(), 0);
  EXPECT_EQ(LeftPage(), 0);
  EXPECT_EQ(RightPage(), 0);
  EXPECT_TRUE(VkFile()[kModel.toStdString()].isNull());
}

TEST_F(ManagerPage, DeleteKeepsExpressKeysOnTheirKeyboards) {
  const QString first = Add(kVKeyLayoutRect);
  Add(kVKeyLayoutRing);
  sKeyFunc opener;
  opener.EKFunc = kFuncVKeyBoard;
  opener.VKeyBoardNum = 1;
  // VKeyBoardNum is a position in the list: HKey0 opens the ring at 1, HKey1 the keyboard at 0.
  // Deleting position 0 moves the ring up, so HKey0 has to change from 1 to 0 to keep its
  // keyboard, while HKey1 has nothing left to open and is cleared.
  ASSERT_TRUE(SetExpressKeyFunc("HKey0", opener));
  opener.VKeyBoardNum = 0;
  ASSERT_TRUE(SetExpressKeyFunc("HKey1", opener));
  m_Page->RefreshVKeyBoardList(first);
  ASSERT_EQ(m_Page->CurrentGuid(), first);
  PumpEvents();
  // Counted after the pump, so messages from setting the two keys are not taken for the
  // deletion's. The deletion adds one message although it changes both keys.
  const int configs = m_Bus->Count(msg::UIConfigChanged);
  AnswerDelete(true);
  sKeyFunc key0, key1;
  ASSERT_TRUE(GetExpressKeyFunc("HKey0", key0));
  ASSERT_TRUE(GetExpressKeyFunc("HKey1", key1));
  EXPECT_EQ(key0.EKFunc, kFuncVKeyBoard);
  EXPECT_EQ(key0.VKeyBoardNum, 0);  // still the ring, now first
  EXPECT_EQ(key1.EKFunc, 0u);       // its keyboard is gone
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), configs + 1);  // Penhost reloads
}

TEST_F(ManagerPage, AddButtonHidesAtTwentyKeyboards) {
  for (int i = 0; i < 21; ++i) AddVKeyBoard(kModel, i % 4);  // an import may bring more
  m_Page->RefreshVKeyBoardList(QString());
  ZButton* add = Find<ZButton>("ZVKeyBoardMngPage_ZButtonUI_AddVK");
  EXPECT_FALSE(add->isVisibleTo(m_Page.get()));
  EXPECT_EQ(Rows().size(), 21);
  // From 21 the first deletion leaves 20, where the button stays hidden; the second leaves 19 and
  // brings it back. The store itself accepts more than 20, so only the button keeps to the limit.
  AnswerDelete(true);
  EXPECT_FALSE(add->isVisibleTo(m_Page.get()));
  AnswerDelete(true);
  EXPECT_TRUE(add->isVisibleTo(m_Page.get()));
  // A restore elsewhere rebuilds the list.
  SetVKeyBoardList(kModel, Json::Value(Json::arrayValue));
  // The store was emptied behind the page's back; the page learns of it only from this message,
  // once events are pumped.
  PostCmdMsg(msg::VKeyboardChanged, {});
  PumpEvents();
  EXPECT_EQ(Rows().size(), 0);
  EXPECT_EQ(LeftPage(), 0);
}

TEST_F(ManagerPage, NameCommitsOnFocusOut) {
  const QString guid = Add(kVKeyLayoutHList);
  m_Page->RefreshVKeyBoardList(QString());
  ZEditUI* edit = Find<ZEditUI>("ZVKeyBoardMngPage_ZEditUI_VKeyBoardName");
  // Focus loss is sent straight to the inner line edit, so the test does not depend on which
  // window has the focus. One event object serves all four commits.
  QFocusEvent out(QEvent::FocusOut);
  // An unchanged name keeps its stored (source-language) text, but still saves and announces.
  QApplication::sendEvent(edit->GetEditor(), &out);
  EXPECT_EQ(FindVKeyBoard(kModel, guid)->CustomName, QString::fromUtf8("横向列表"));
  EXPECT_EQ(m_Bus->Count(msg::VKeyBoard_NameChanged), 1);
  edit->SetText("  Drawing keys  ", true);
  QApplication::sendEvent(edit->GetEditor(), &out);
  // Blanks at both ends are cut before the name is stored.
  EXPECT_EQ(FindVKeyBoard(kModel, guid)->CustomName, "Drawing keys");
  EXPECT_EQ(VkFile()[kModel.toStdString()][0]["CustomName"].asString(), "Drawing keys");
  EXPECT_EQ(Rows()[0]->text, "Drawing keys");
  const auto named = m_Bus->Of(msg::VKeyBoard_NameChanged);
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[1].param["RDCode"].asString(), kModel.toStdString());
  EXPECT_EQ(named[1].param["VKeyBoardID"].asString(), guid.toStdString());
  // Empty: the previous name comes back; with none before, a default name.
  edit->SetText("", true);
  QApplication::sendEvent(edit->GetEditor(), &out);
  EXPECT_EQ(edit->GetText(), "Drawing keys");
  // Emptied in the store directly, so the page has no previous name to go back to and must use the
  // type's name.
  FindVKeyBoard(kModel, guid)->CustomName.clear();
  edit->SetText("", true);
  QApplication::sendEvent(edit->GetEditor(), &out);
  EXPECT_EQ(FindVKeyBoard(kModel, guid)->CustomName, GetVKeyBoardTypeName(kVKeyLayoutHList));
  // Four focus losses, four announcements: those that leave the name unchanged count too.
  EXPECT_EQ(m_Bus->Count(msg::VKeyBoard_NameChanged), 4);
}

TEST_F(ManagerPage, SlidersAndSwitchDriveTheWindow) {
  const QString guid = Add(kVKeyLayoutRect, 0, 0);
  m_Page->RefreshVKeyBoardList(QString());
  ZSliderUI* size = Find<ZSliderUI>("ZVKeyBoardMngPage_ZSliderUI_Size");
  ZSliderUI* trans = Find<ZSliderUI>("ZVKeyBoardMngPage_ZSliderUI_Transparency");
  EXPECT_EQ(size->GetValue(), 1);  // Size 0 shows as 1
  size->SetValue(3, true);
  EXPECT_EQ(FindVKeyBoard(kModel, guid)->Size, 3);
  EXPECT_EQ(VkFile()[kModel.toStdString()][0]["Size"].asInt(), 3);
  ZVKeyBoardWnd* w = ZVKeyBoardWnd::FindWnd(kModel, guid);
  // No window existed before; moving the slider created it as a preview, with its timer running.
  ASSERT_TRUE(w && w->isVisible());
  EXPECT_TRUE(w->IsTimerActive());
  EXPECT_EQ(w->size(), QSize(638, 540));
  PumpEvents();
  ZOptionUI* enable = Find<ZOptionUI>("ZVKeyBoardMngPage_ZOptionUI_EnableVKeyBoard");
  EXPECT_TRUE(enable->IsSelected());  // kept in step by the window's report
  w->OnTimeOut();
  // The switch follows the window's report, which is queued, so it is off only after the pump.
  PumpEvents();
  EXPECT_FALSE(enable->IsSelected());
  trans->SetValue(50, true);
  EXPECT_EQ(FindVKeyBoard(kModel, guid)->Transparency, 50);
  EXPECT_NEAR(w->windowOpacity(), 0.5, 0.01);
  EXPECT_TRUE(w->isVisible());
  // Hides the preview again, so the first click on the switch starts from a closed window.
  w->OnTimeOut();
  // The switch opens it to stay and closes it.
  QTest::mouseClick(enable, Qt::LeftButton);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->IsKeptOpen());
  QTest::mouseClick(enable, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(ManagerPage, TypePanelHidesOnAPressOutside) {
  m_Page->RefreshVKeyBoardList(QString());
  QTest::mousePress(Find<ZButton>("ZVKeyBoardMngPage_ZButtonUI_AddVK"), Qt::LeftButton);
  ZVBoxUI* panel = Find<ZVBoxUI>("ZVKeyBoardMngPage_TypePanel");
  ASSERT_TRUE(panel->isVisible());
  // Puts the page at the origin, where its 1000 by 700 do not reach the other window at (1500,
  // 900). The press goes to a widget outside the page, so the page has to notice presses meant for
  // others.
  m_Page->move(0, 0);
  QWidget elsewhere;
  elsewhere.setGeometry(1500, 900, 100, 100);
  elsewhere.show();
  QTest::mousePress(&elsewhere, Qt::LeftButton);  // another window of the application
  EXPECT_FALSE(panel->isVisible());
}

// ---------------------------------------------------------------- screenshots

class Screens : public ManagerPage, public ::testing::WithParamInterface<int> {};

TEST_P(Screens, PageAndWindowsInBothSkins) {
  const int skin = GetParam();
  UseSkin(skin);
  // The page from SetUp was built before the skin was set, so it is made again. It is dropped
  // first because plain assignment would build the new page while the old one still lives, giving
  // two pages beside a single Instance().
  m_Page.reset();
  m_Page = std::make_unique<ZVKeyBoardMngPage>(StandInOwner());
  m_Page->resize(1000, 700);
  m_Page->show();
  m_Page->RefreshVKeyBoardList(QString());
  PumpEvents(50);
  Shoot(m_Page.get(), QString("vkeyboard_page_empty_skin%1").arg(skin));
  // Indexed by the layout value, so the order must stay ring 0, rect 1, vlist 2, hlist 3.
  const char* names[] = {"ring", "rect", "vlist", "hlist"};
  for (int type : {kVKeyLayoutRing, kVKeyLayoutRect, kVKeyLayoutVList, kVKeyLayoutHList}) {
    const QString guid = AddVKeyBoard(kModel, type);
    // Passing the GUID selects the new keyboard, so the picture shows its details and preview.
    m_Page->RefreshVKeyBoardList(guid);
    PumpEvents(50);
    Shoot(m_Page.get(), QString("vkeyboard_page_%1_skin%2").arg(names[type]).arg(skin));
    ZVKeyBoardWnd::ShowVKeyBoard(StandInOwner(), kModel, guid, false, 0, false);
    PumpEvents(50);
    Shoot(ZVKeyBoardWnd::FindWnd(kModel, guid), QString("vkeyboard_wnd_%1_skin%2").arg(names[type]).arg(skin));
  }
  QTest::mousePress(Find<ZButton>("ZVKeyBoardMngPage_ZButtonUI_AddVK"), Qt::LeftButton);
  PumpEvents(50);
  Shoot(m_Page.get(), QString("vkeyboard_page_types_skin%1").arg(skin));
}

// Runs the whole series once per skin; the number also ends each file name, so the two sets do not
// overwrite each other.
INSTANTIATE_TEST_SUITE_P(Skins, Screens, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel
