// The express-key page of tablets and pen displays, as a real widget against
// the real store, driven through its named controls.

#include "penpanel/pages/expresskeys/plate_shortcut_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/key_group_flag.h"
#include "penpanel/pages/expresskeys/tests/page_fixture.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"

#include <QTest>

namespace penpanel::testing {
namespace {

constexpr const char* kTablet = "NORVI_DEV07";
constexpr const char* kDisplay = "NORVI_M22T";

// The page lives inside the fixture's lifetime: it is built after PageTest::SetUp, which provides
// the desktop, the services and both editors, and destroyed before PageTest::TearDown takes them
// away.
class PlateShortcutPageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    m_Page = std::make_unique<ZPlateShortcutPage>(m_Desktop, Services().log, StandInOwner(), nullptr);
    m_Page->resize(1200, 700);
    m_Page->show();
  }
  void TearDown() override {
    m_Page.reset();
    PageTest::TearDown();
  }

  // The device is made known and current before DevConnected goes out, because the message carries
  // no device. Its UUID is "u-" plus the model, which tests rebuild when they fake messages from
  // that device.
  void Connect(const char* model, const std::string& extra = {}) {
    Plug(QStringLiteral("u-") + model, QLatin1String(model), true, extra);
    DispatchCmdMsg(QLatin1String(msg::DevConnected), CmdMsgParam{});
    PumpEvents();
  }
  QList<ZOptionUI*> Items(const QString& name) const { return m_Page->findChildren<ZOptionUI*>(name); }
  // Looks an item up by its key index in userValue, not by its place in the list, as the two
  // differ once a key is skipped. Null means that no item has this index.
  ZOptionUI* Item(const QString& name, int index) const {
    for (ZOptionUI* o : Items(name))
      if (o->userValue == index) return o;
    return nullptr;
  }
  ZOptionUI* Switch(const char* name) const { return m_Page->findChild<ZOptionUI*>(QLatin1String(name)); }

  std::unique_ptr<ZPlateShortcutPage> m_Page;
};

// Connecting and refreshing must only read the store. The leading Frames() drops commands left
// from set-up, so that those checked at the end come from this test.
TEST_F(PlateShortcutPageTest, RefreshBuildsItemsAndWritesNothing) {
  Frames();
  Connect(kTablet);
  const std::string before = StoreBytes();
  EXPECT_EQ(Items(QStringLiteral("COptionUI_TabletKey_H")).size(), 8);
  EXPECT_EQ(Items(QStringLiteral("COptionUI_TabletKey_M")).size(), 1);
  EXPECT_TRUE(Items(QStringLiteral("COptionUI_TabletKey_S")).isEmpty());
  ASSERT_NE(m_Page->findChild<ZOptionUI*>(QStringLiteral("COptionUI_EmptyEKBtn")), nullptr);
  // Item geometry: centred on the layout's key rectangle (centre 55,60), the 1000 x 640 picture fitted into 720 x 452.
  ZOptionUI* key0 = Item(QStringLiteral("COptionUI_TabletKey_H"), 0);
  ASSERT_NE(key0, nullptr);
  // The height limits the fit: 452 / 640 = 0.70625 is less than 720 / 1000 = 0.72. The canvas is
  // therefore 1000 * 0.70625 = 706 wide, and the key centre (55, 60) falls near (38.8, 42.4); the
  // tolerance of 1 absorbs rounding to whole pixels.
  const double scale = 452.0 / 640;
  EXPECT_NEAR(key0->geometry().center().x(), 55 * scale, 1);
  EXPECT_NEAR(key0->geometry().center().y(), 60 * scale, 1);
  EXPECT_EQ(m_Page->findChild<ZControlUI*>(QStringLiteral("ZPlateShortcutPage_Canvas"))->size(), QSize(706, 452));
  // A refresh is a view: no save and no "UIConfigChanged"; the wheel rule and the key-group query go out.
  for (int i = 0; i < 2; ++i) DispatchCmdMsg(QLatin1String(msg::ConfigIndexChanged), CmdMsgParam{});
  EXPECT_EQ(StoreBytes(), before);
  EXPECT_EQ(m_Bus->Count(QLatin1String(msg::UIConfigChanged)), 0);
  // Holds everything sent since the drain at the start, so the connect as well as the two
  // refreshes.
  const std::vector<int> cmds = Cmds();
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), 35), cmds.end());
}

// One page goes through the models in turn, so a switch must also disappear again: media is on for
// the first row and off for the second. isVisibleTo asks about visibility relative to the page,
// whatever the state of the windows above it.
TEST_F(PlateShortcutPageTest, SwitchVisibilityFollowsTheModel) {
  const struct {
    const char* model;
    const char* extra;
    bool hard, soft, dial, media, ambient, touch;
  } rows[] = {
      {kTablet, R"("hbtnNum":8,"bMultimedia":true,"MKeyCfg":[{"MKeyType":4}])", true, false, true, true, false, false},
      {kDisplay, R"("hbtnNum":10,"bIsTouchMonitor":true,"MKeyCfg":[{"MKeyType":4}])", true, false, true, false, true,
       true},
      {"NORVI_DEV04", R"("sbtnNum":8)", false, true, false, false, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.model);
    Connect(r.model, r.extra);
    EXPECT_EQ(Switch("COptionUI_HardShortcutKey")->isVisibleTo(m_Page.get()), r.hard);
    EXPECT_EQ(Switch("COptionUI_SoftShortcutKey")->isVisibleTo(m_Page.get()), r.soft);
    EXPECT_EQ(Switch("COptionUI_UsingComplexKey")->isVisibleTo(m_Page.get()), r.dial);
    EXPECT_EQ(Switch("COptionUI_Multimedia")->isVisibleTo(m_Page.get()), r.media);
    EXPECT_EQ(Switch("COptionUI_AmbientLighting")->isVisibleTo(m_Page.get()), r.ambient);
    EXPECT_EQ(Switch("COptionUI_UsingTouchMonitor")->isVisibleTo(m_Page.get()), r.touch);
  }
  // A wheel entry of type 64 keeps the same switch but changes its label.
  Connect("NORVI_DEV14", R"("hbtnNum":4,"MKeyCfg":[{"MKeyType":64}])");
  EXPECT_EQ(Switch("COptionUI_UsingComplexKey")->text, QStringLiteral("启用Scroller"));
}

TEST_F(PlateShortcutPageTest, SwitchesStoreTheirBitAndShowOrHideItemsAtOnce) {
  Connect("NORVI_DEV04", R"("sbtnNum":8)");
  // Without eight items here, the loops below would pass without checking anything.
  ASSERT_EQ(Items(QStringLiteral("COptionUI_TabletKey_S")).size(), 8);
  ZOptionUI* soft = Switch("COptionUI_SoftShortcutKey");
  ASSERT_TRUE(soft->IsSelected());
  QTest::mouseClick(soft, Qt::LeftButton);
  EXPECT_FALSE(soft->IsSelected());
  // The items are hidden, not deleted, so findChildren still returns them.
  for (ZOptionUI* o : Items(QStringLiteral("COptionUI_TabletKey_S"))) EXPECT_FALSE(o->isVisibleTo(m_Page.get()));
  // Only bit 0x2 belongs to the soft keys: a stored 3 would become 1. The comparison leaves the
  // other bits out.
  EXPECT_EQ(StoreJson()["NORVI_DEV04"]["TabFuncOpts"].asUInt() & 0x2, 0u);
  EXPECT_GE(m_Bus->Count(QLatin1String(msg::UIConfigChanged)), 1);
  QTest::mouseClick(soft, Qt::LeftButton);
  for (ZOptionUI* o : Items(QStringLiteral("COptionUI_TabletKey_S"))) EXPECT_TRUE(o->isVisibleTo(m_Page.get()));

  // The hard-key switch sends the wheel option off (command 27) under the dial rule.
  Connect(kTablet, R"("hbtnNum":8)");
  // Drops the commands sent by connecting, so that a 27 found below comes from the click.
  Frames();
  QTest::mouseClick(Switch("COptionUI_HardShortcutKey"), Qt::LeftButton);
  const std::vector<int> cmds = Cmds();
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), 27), cmds.end());
  for (ZOptionUI* o : Items(QStringLiteral("COptionUI_TabletKey_H"))) EXPECT_FALSE(o->isVisibleTo(m_Page.get()));
}

// Covers the two special values of EKFunc: 0x80000000 takes a key off the page, and 0x20000000
// makes it a group key for KeyGroupNum. The key names carry the item index, so HKey1 is the item
// with userValue 1.
TEST_F(PlateShortcutPageTest, SkippedKeysKeepTheirIndexAndGroupKeysStayDisabled) {
  Connect(kTablet);
  sKeyFunc skip;
  skip.EKFunc = 0x80000000;
  sKeyFunc group;
  group.EKFunc = 0x20000000;
  group.KeyGroupNum = 2;
  ASSERT_TRUE(SetExpressKeyFunc(QStringLiteral("HKey1"), skip));
  ASSERT_TRUE(SetExpressKeyFunc(QStringLiteral("HKey3"), group));
  // Reset first, because assigning straight away would build the new page while the old one still
  // exists.
  m_Page.reset();  // a new page builds its items from the changed store
  m_Page = std::make_unique<ZPlateShortcutPage>(m_Desktop, Services().log, StandInOwner(), nullptr);
  m_Page->show();
  DispatchCmdMsg(QLatin1String(msg::DevConnected), CmdMsgParam{});
  // Eight keys less the skipped one. Index 1 is a gap and key 2 keeps its number, so stored names
  // and items still match.
  EXPECT_EQ(Items(QStringLiteral("COptionUI_TabletKey_H")).size(), 7);
  EXPECT_EQ(Item(QStringLiteral("COptionUI_TabletKey_H"), 1), nullptr);
  ASSERT_NE(Item(QStringLiteral("COptionUI_TabletKey_H"), 2), nullptr);
  ZOptionUI* groupKey = Item(QStringLiteral("COptionUI_TabletKey_H"), 3);
  ASSERT_NE(groupKey, nullptr);
  EXPECT_FALSE(groupKey->isEnabled());
  // The hard keys switched off: the group key stays.
  QTest::mouseClick(Switch("COptionUI_HardShortcutKey"), Qt::LeftButton);
  EXPECT_TRUE(groupKey->isVisibleTo(m_Page.get()));
  EXPECT_FALSE(Item(QStringLiteral("COptionUI_TabletKey_H"), 0)->isVisibleTo(m_Page.get()));

  // Penhost's answer "Index" 3 names group 2: its key shows selected and the group is stored.
  SetKeyGroupIndexReceived(false);
  DispatchCmdMsg(QLatin1String(msg::CurKeyGroupIndex),
                 CmdMsgParam{0, 0, [] {
                               Json::Value v;
                               v["UUID"] = std::string("u-") + kTablet;
                               v["Index"] = 3;
                               return v;
                             }()});
  EXPECT_TRUE(groupKey->IsSelected());
  EXPECT_TRUE(IsKeyGroupIndexReceived());
  EXPECT_EQ(StoreJson()[kTablet]["KeyCfgGroupNum"].asInt(), 2);
  // A group switched on the device: stored for the model, the key view told, and an unknown device changes nothing here.
  // Key maps are kept per group: the group key is a group key in group 2 as well.
  ASSERT_TRUE(SetExpressKeyFunc(QStringLiteral("HKey3"), group));
  // Undoes the selection left by the previous answer; otherwise the check after SelectKeyGroup
  // would pass even if that message did nothing.
  groupKey->SetSelected(false, false);
  Json::Value sel;
  sel["UUID"] = std::string("u-") + kTablet;
  sel["KeyGroupNum"] = 2;
  DispatchCmdMsg(QLatin1String(msg::SelectKeyGroup), CmdMsgParam{0, 0, sel});
  EXPECT_TRUE(groupKey->IsSelected());
  EXPECT_EQ(m_Bus->Count(QLatin1String(msg::UpdateKeyViewWnd)), 1);
  // The message is the same except for the UUID, so an unchanged file shows that the device is
  // what decides.
  sel["UUID"] = "nobody";
  const std::string before = StoreBytes();
  DispatchCmdMsg(QLatin1String(msg::SelectKeyGroup), CmdMsgParam{0, 0, sel});
  EXPECT_EQ(StoreBytes(), before);
}

// Follows one edit through both sides. A click hands the editor the key's name, index, record and
// opener tag; the test plays the user by writing a new record with SetKeyFunc; the OK message,
// which has no content of its own, makes the page fetch the answer and store it.
TEST_F(PlateShortcutPageTest, EditorAnswersAreTakenWithTheOwnTagWhileVisible) {
  Connect(kTablet);
  ZOptionUI* key2 = Item(QStringLiteral("COptionUI_TabletKey_H"), 2);
  ASSERT_NE(key2, nullptr);
  QTest::mouseClick(key2, Qt::LeftButton);
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
  QString name, tag;
  int index = -1;
  sKeyFunc rec;
  // `tag` is kept for the rest of the key edits, as the page accepts only answers that carry it.
  editor->GetKeyFunc(name, index, rec, tag);
  EXPECT_EQ(name, QStringLiteral("HKey2"));
  EXPECT_EQ(tag, QStringLiteral("ZPlateShortcutPage"));
  EXPECT_EQ(editor->GetPlaceKind(), 0);
  // The user's choice comes back with the editor's answer and is stored.
  rec = sKeyFunc();
  rec.EKFunc = 1;
  rec.CombKeyMask = 1;
  rec.Keys = {65};
  editor->SetKeyFunc(name, index, rec, tag);
  DispatchCmdMsg(QLatin1String(msg::ZKeySettingPanel_OK), CmdMsgParam{});
  // Hard keys are stored as "HKeys" / "key2", although the editor calls the same key HKey2.
  EXPECT_EQ(KeyOf(StoreJson(), kTablet, "HKeys", "key2")["Keys"][0].asInt(), 65);
  EXPECT_FALSE(key2->IsSelected());
  // Another opener's tag, or a hidden page: nothing stored.
  rec.Keys = {66};
  editor->SetKeyFunc(name, index, rec, QStringLiteral("Other"));
  DispatchCmdMsg(QLatin1String(msg::ZKeySettingPanel_OK), CmdMsgParam{});
  editor->SetKeyFunc(name, index, rec, tag);
  m_Page->hide();
  DispatchCmdMsg(QLatin1String(msg::ZKeySettingPanel_OK), CmdMsgParam{});
  EXPECT_EQ(KeyOf(StoreJson(), kTablet, "HKeys", "key2")["Keys"][0].asInt(), 65);

  // A dial without a record opens with the model's default record.
  m_Page->show();
  QTest::mouseClick(Item(QStringLiteral("COptionUI_TabletKey_M"), 0), Qt::LeftButton);
  int dialIndex = -1;
  sMuxKeyCfg dial;
  ZDialSettingPage::GetInstance()->GetDialFunc(dialIndex, dial, tag);
  EXPECT_EQ(dialIndex, 0);
  // The suffix keeps dial answers apart from key answers of the same page.
  EXPECT_EQ(tag, QStringLiteral("ZPlateShortcutPage_MKey"));
  EXPECT_FALSE(dial.groups.empty());
  dial.Sensibility = 3;
  ZDialSettingPage::GetInstance()->SetDialFunc(dialIndex, dial, tag);
  DispatchCmdMsg(QLatin1String(msg::ZDialSettingPage_OK), CmdMsgParam{});
  // Dials are filed under "MKeys" / "MKey0", with the prefix in the member name that hard keys
  // lack.
  EXPECT_EQ(KeyOf(StoreJson(), kTablet, "MKeys", "MKey0")["Sensibility"].asInt(), 3);
}

TEST_F(PlateShortcutPageTest, TipShowsTheKeyFunctionBesideTheKey) {
  Connect(kTablet);
  ZOptionUI* key0 = Item(QStringLiteral("COptionUI_TabletKey_H"), 0);
  // Enter and Leave are sent directly, so the test does not depend on where the pointer is.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(key0, &enter);
  // Relies on the tip being the last ZTabCtrl among the page's children; another one created after
  // it would be picked instead.
  auto* tip = m_Page->findChildren<ZTabCtrl*>().back();
  ASSERT_TRUE(tip->isVisible());
  const QPoint p = key0->mapTo(m_Page.get(), QPoint(0, 0));
  // The tip starts 20 pixels right of the key: a key at x = 10 that is 56 wide puts it at 86.
  EXPECT_EQ(tip->x(), p.x() + key0->width() + 20);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(key0, &leave);
  EXPECT_FALSE(tip->isVisible());
}

TEST_F(PlateShortcutPageTest, BatteryGuideAndKeypadsIgnored) {
  Connect(kTablet);
  QTest::mouseClick(m_Page->findChild<ZButton*>(QStringLiteral("ZButtonUI_Guide")), Qt::LeftButton);
  // The fixture's desktop records the address instead of opening a browser.
  EXPECT_EQ(m_Desktop.openedUrls.size(), 1);
  Json::Value power;
  power["PowerRate"] = 250;  // clamped: a picture that exists
  DispatchCmdMsg(QLatin1String(msg::PowerInfo), CmdMsgParam{0, 0, power});
  // A keypad current, or the pages' own mark: no refresh.
  const int items = Items(QStringLiteral("COptionUI_TabletKey_H")).size();
  Plug(QStringLiteral("pad"), QStringLiteral("NORVI_DEV02"));
  DispatchCmdMsg(QLatin1String(msg::DevConnected), CmdMsgParam{});
  EXPECT_EQ(Items(QStringLiteral("COptionUI_TabletKey_H")).size(), items);
}

// The section missing for the connected model must be filled in without touching the rest of the
// file. The altered value for NORVI_DEV03 would expose a rewrite of the whole store from the
// defaults.
TEST_F(PlateShortcutPageTest, MissingModelSectionIsAddedAloneAndNoModelDoesNothing) {
  Json::Value doc = StoreJson();
  // With no usable file on disk yet, the loaded store is saved first to give the test a document
  // to edit.
  if (!doc.isObject()) {
    SaveEKeySetting();
    doc = StoreJson();
  }
  ASSERT_TRUE(doc.isMember(kTablet));
  doc.removeMember(kTablet);
  doc["NORVI_DEV03"]["TabFuncOpts"] = 3;  // the user's own value for another model stays
  WriteStore(doc);
  Connect(kTablet);
  const Json::Value after = StoreJson();
  EXPECT_TRUE(after.isMember(kTablet));
  EXPECT_EQ(after["NORVI_DEV03"]["TabFuncOpts"].asInt(), 3);
  // The added section is announced exactly once. The count is taken before the test dispatches the
  // same message itself below.
  EXPECT_EQ(m_Bus->Count(QLatin1String(msg::DevConfigChanged)), 1);
  EXPECT_EQ(Items(QStringLiteral("COptionUI_TabletKey_H")).size(), 8);
  // No current device: nothing read, nothing written.
  ClearCurrentDeviceInfo();
  // Read after the device is cleared, so that only the effect of the message is compared.
  const std::string before = StoreBytes();
  DispatchCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{});
  EXPECT_EQ(StoreBytes(), before);
}

}  // namespace
}  // namespace penpanel::testing
