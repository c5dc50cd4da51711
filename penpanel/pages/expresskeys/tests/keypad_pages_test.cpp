// The two keypad pages and the ambient lighting panel, as real widgets
// against the real store; commands are read where Penhost would get them.

#include "penpanel/pages/expresskeys/ambient_lighting_panel.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_a.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_b.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/color_table.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/tests/page_fixture.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/slider_ui.h"

#include <QTest>

namespace penpanel::testing {
namespace {

constexpr const char* kPadA = "NORVI_DEV01";
constexpr const char* kPadB = "NORVI_DEV02";
constexpr int kCmdBrightness = 36;
constexpr int kCmdDormant = 37;
constexpr int kCmdRotate = 38;
constexpr int kCmdKeyTexts = 41;

class KeypadPagesTest : public PageTest {
 protected:
  void TearDown() override {
    m_PadA.reset();
    m_PadB.reset();
    PageTest::TearDown();
  }
  void SetSection(const char* model, const char* member, int value) {
    Json::Value doc = StoreJson();
    if (!doc.isObject()) {
      SaveEKeySetting();
      doc = StoreJson();
    }
    doc[model][member] = value;
    WriteStore(doc);
  }
  void Refresh() {
    DispatchCmdMsg(QLatin1String(msg::DevConnected), CmdMsgParam{});
    PumpEvents();
  }
  template <class T>
  T* Find(QWidget* page, const char* name) {
    return page->findChild<T*>(QLatin1String(name));
  }

  std::unique_ptr<ZPlateShortcutPage_PadA> m_PadA;
  std::unique_ptr<ZPlateShortcutPage_PadB> m_PadB;
};

TEST_F(KeypadPagesTest, SmallKeypadClampsAndSendsStoredSettingsOnce) {
  const struct {
    int brightness, dormant;
    int shownBrightness;
    const char* shownTime;
    int storedBrightness, storedDormant;
  } rows[] = {
      {0, 5, 1, "1.5hr", 1, 4},
      {9, -1, 5, "无", 5, 0},  // -1 is corrected on the first refresh too
      {3, 2, 3, "30mins", 3, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.brightness);
    SetSection(kPadA, "Brightness", r.brightness);
    SetSection(kPadA, "DormantTime", r.dormant);
    Plug(QStringLiteral("padA"), QLatin1String(kPadA));
    m_PadA = std::make_unique<ZPlateShortcutPage_PadA>(m_Desktop, StandInOwner(), nullptr);
    m_PadA->show();
    Frames();
    Refresh();
    EXPECT_EQ(Find<ZLabelUI>(m_PadA.get(), "ZLabelUI_Brightness")->text, QString::number(r.shownBrightness));
    EXPECT_EQ(Find<ZLabelUI>(m_PadA.get(), "ZLabelUI_Time")->text, QString::fromUtf8(r.shownTime));
    const Json::Value doc = StoreJson();
    EXPECT_EQ(doc[kPadA]["Brightness"].asInt(), r.storedBrightness);
    EXPECT_EQ(doc[kPadA]["DormantTime"].asInt(), r.storedDormant);
    const std::vector<Json::Value> frames = Frames();
    ASSERT_EQ(FramesOf(frames, kCmdBrightness).size(), 1u);
    ASSERT_EQ(FramesOf(frames, kCmdDormant).size(), 1u);
    // A second refresh with nothing changed sends neither and writes nothing.
    const std::string before = StoreBytes();
    Refresh();
    const std::vector<int> again = Cmds();
    EXPECT_EQ(std::count(again.begin(), again.end(), kCmdBrightness), 0);
    EXPECT_EQ(std::count(again.begin(), again.end(), kCmdDormant), 0);
    EXPECT_EQ(StoreBytes(), before);
  }
  // Items: ten hard keys; the hard-key bit off hides them (and would hide dials too).
  EXPECT_EQ(m_PadA->findChildren<ZOptionUI*>(QStringLiteral("ZPlateShortcutPage_PadA_COptionUI_TabletKey_H")).size(),
            10);
  // Every message is ignored while another model is current.
  Plug(QStringLiteral("t"), QStringLiteral("NORVI_DEV07"));
  Json::Value power;
  power["PowerRate"] = 5;
  DispatchCmdMsg(QLatin1String(msg::PowerInfo), CmdMsgParam{0, 0, power});
}

TEST_F(KeypadPagesTest, SmallKeypadSliderDragStoresOnRelease) {
  Plug(QStringLiteral("padA"), QLatin1String(kPadA));
  m_PadA = std::make_unique<ZPlateShortcutPage_PadA>(m_Desktop, StandInOwner(), nullptr);
  m_PadA->resize(1200, 700);
  m_PadA->show();
  Refresh();
  Frames();
  ZSliderUI* slider = Find<ZSliderUI>(m_PadA.get(), "ZSliderUI_Brightness");
  const ZSliderUI::Rects r = slider->CalcRects();
  QTest::mousePress(slider, Qt::LeftButton, {}, r.thumb.center());
  QMouseEvent move(QEvent::MouseMove, QPointF(r.track.right() - 1, r.thumb.center().y()), Qt::LeftButton,
                   Qt::LeftButton, {});
  QCoreApplication::sendEvent(slider, &move);
  EXPECT_EQ(Find<ZLabelUI>(m_PadA.get(), "ZLabelUI_Brightness")->text, QStringLiteral("5"));
  EXPECT_EQ(Cmds(), std::vector<int>{});
  QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(r.track.right() - 1, r.thumb.center().y()));
  EXPECT_EQ(StoreJson()[kPadA]["Brightness"].asInt(), 5);
  EXPECT_EQ(FramesOf(Frames(), kCmdBrightness).size(), 1u);
}

TEST_F(KeypadPagesTest, LargeKeypadRotationIsStoredAbsoluteAndLocksTheChoices) {
  SetSection(kPadB, "RotateDegree", -90);
  Plug(QStringLiteral("padB"), QLatin1String(kPadB));
  m_PadB = std::make_unique<ZPlateShortcutPage_PadB>(m_Desktop, StandInOwner(), nullptr);
  m_PadB->show();
  Frames();
  Refresh();
  EXPECT_TRUE(Find<ZOptionUI>(m_PadB.get(), "COptionUI_Rotate90")->IsSelected());
  EXPECT_EQ(StoreJson()[kPadB]["RotateDegree"].asInt(), 90);
  const std::vector<Json::Value> rotate = FramesOf(Frames(), kCmdRotate);
  ASSERT_FALSE(rotate.empty());
  EXPECT_EQ(rotate.back()["param"]["RotateDegree"].asInt(), 90);
  ZControlUI* canvas = Find<ZControlUI>(m_PadB.get(), "ZPlateShortcutPage_PadB_Canvas");
  // The turned 1000 x 640 picture is 639 x 1001 (one corner truncates inward), fitted into 500 x 452.
  EXPECT_EQ(canvas->size(), ScaleRect(QRect(0, 0, 639, 1001), FitScale(639, 1001, 500, 452)).size());
  EXPECT_EQ(canvas->height(), 452);
  // All choices locked for 2 s after a change, then free again.
  for (const char* c : {"COptionUI_Rotate0", "COptionUI_Rotate180"})
    EXPECT_FALSE(Find<ZOptionUI>(m_PadB.get(), c)->isEnabled()) << c;
  m_PadB->OnTimeOut_EnableRotateOpt();
  QTest::mouseClick(Find<ZOptionUI>(m_PadB.get(), "COptionUI_Rotate180"), Qt::LeftButton);
  EXPECT_EQ(StoreJson()[kPadB]["RotateDegree"].asInt(), 180);
  // A value no choice names turns back to 0.
  SetSection(kPadB, "RotateDegree", 45);
  Refresh();
  EXPECT_TRUE(Find<ZOptionUI>(m_PadB.get(), "COptionUI_Rotate0")->IsSelected());
  EXPECT_EQ(StoreJson()[kPadB]["RotateDegree"].asInt(), 0);
}

TEST_F(KeypadPagesTest, KeyGroupsFromPageAndKeypadAndTheDisplayTexts) {
  const DeviceInfo pad = Plug(QStringLiteral("padB"), QLatin1String(kPadB));
  Plug(QStringLiteral("tablet"), QStringLiteral("NORVI_DEV07"), false);
  m_PadB = std::make_unique<ZPlateShortcutPage_PadB>(m_Desktop, StandInOwner(), nullptr);
  m_PadB->show();
  Refresh();
  // The foreground poll's first tick sends the texts: taken here, the running poll sends nothing more.
  m_PadB->OnTimeOut();
  Frames();
  ZLabelUI* index = Find<ZLabelUI>(m_PadB.get(), "ZLableUI_GoupIndex");
  EXPECT_EQ(index->text, QStringLiteral("1"));
  // The page's arrows wrap: down from group 1 gives group 6.
  QTest::mouseClick(Find<ZButton>(m_PadB.get(), "ZButtonUI_GroupDown"), Qt::LeftButton);
  EXPECT_EQ(index->text, QStringLiteral("6"));
  EXPECT_EQ(StoreJson()[kPadB]["KeyCfgGroupNum"].asInt(), 5);
  QTest::mouseClick(Find<ZButton>(m_PadB.get(), "ZButtonUI_GroupUp"), Qt::LeftButton);
  EXPECT_EQ(StoreJson()[kPadB]["KeyCfgGroupNum"].asInt(), 0);
  // Sent to the keypad only, with the display texts of its eight keys.
  const std::vector<Json::Value> texts = FramesOf(Frames(), kCmdKeyTexts);
  ASSERT_EQ(texts.size(), 2u);
  const Json::Value& last = texts.back();
  EXPECT_EQ(last["UUID"].asString(), "padB");
  EXPECT_EQ(last["param"]["Type"].asInt(), 0);
  EXPECT_EQ(last["param"]["GroupNum"].asInt(), 0);
  ASSERT_EQ(last["param"]["KeyText"].size(), 8u);
  EXPECT_TRUE(last["param"]["Time"].isIntegral());

  // The keypad's own keys step the other way: up from group 1 gives group 6.
  Json::Value p;
  p["UUID"] = "padB";
  DispatchCmdMsg(QLatin1String(msg::KeyGroupUp), CmdMsgParam{0, 0, p});
  EXPECT_EQ(StoreJson()[kPadB]["KeyCfgGroupNum"].asInt(), 5);
  DispatchCmdMsg(QLatin1String(msg::KeyGroupDown), CmdMsgParam{0, 0, p});
  EXPECT_EQ(StoreJson()[kPadB]["KeyCfgGroupNum"].asInt(), 0);
  EXPECT_GE(FramesOf(Frames(), kCmdKeyTexts).size(), 2u);

  // The name is stored as typed, not sent; showing it stores nothing.
  ZEditUI* name = Find<ZEditUI>(m_PadB.get(), "ZEditUI_GroupName");
  name->SetText(QStringLiteral("绘画"), true);
  EXPECT_EQ(GetKeyGroupName(GetCurrentAppPathRef(), 0), QStringLiteral("绘画"));
  EXPECT_TRUE(FramesOf(Frames(), kCmdKeyTexts).empty());
  const std::string before = StoreBytes();
  m_PadB->RefreshGroupName(false);
  EXPECT_EQ(StoreBytes(), before);
  EXPECT_EQ(name->GetText(), QStringLiteral("绘画"));

  // An edited key is sent as type 2 with its new text; a key without an item is an empty text.
  sKeyFunc skip;
  skip.EKFunc = 0x80000000;
  ASSERT_TRUE(SetExpressKeyFunc(QStringLiteral("HKey1"), skip));
  m_PadB->SendKeyTexts(kKeyTextsEdited, QString());
  const std::vector<Json::Value> edited = FramesOf(Frames(), kCmdKeyTexts);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0]["param"]["Type"].asInt(), 2);
  EXPECT_EQ(edited[0]["param"]["GroupName"].asString(), "绘画");
  EXPECT_EQ(edited[0]["param"]["KeyText"][1].asString(), "");
  (void)pad;
}

TEST_F(KeypadPagesTest, NewKeypadTakesItsRotationAndTheForegroundPollSends) {
  SetSection(kPadB, "RotateDegree", 270);
  Plug(QStringLiteral("tablet"), QStringLiteral("NORVI_DEV07"));
  m_PadB = std::make_unique<ZPlateShortcutPage_PadB>(m_Desktop, StandInOwner(), nullptr);
  Plug(QStringLiteral("padB"), QLatin1String(kPadB), false);
  // The foreground poll's first tick sends the texts: taken here, the running poll sends nothing more.
  m_PadB->OnTimeOut();
  Frames();
  // The driver link posts the new device's UUID as a string.
  DispatchCmdMsg(QLatin1String(msg::NewDevConnected), CmdMsgParam{0, 0, Json::Value("padB")});
  DispatchCmdMsg(QLatin1String(msg::NewDevConnected), CmdMsgParam{0, 0, Json::Value(Json::objectValue)});
  const std::vector<Json::Value> frames = Frames();
  const std::vector<Json::Value> rotate = FramesOf(frames, kCmdRotate);
  ASSERT_EQ(rotate.size(), 1u);
  EXPECT_EQ(rotate[0]["param"]["RotateDegree"].asInt(), 270);
  EXPECT_EQ(rotate[0]["param"]["UUID"].asString(), "padB");
  EXPECT_EQ(FramesOf(frames, kCmdKeyTexts).size(), 1u);
  // The poll (its first tick always sends, see the rules test) sends nothing while the same application stays in front.
  m_PadB->OnTimeOut();
  Frames();
  m_PadB->OnTimeOut();
  EXPECT_TRUE(FramesOf(Frames(), kCmdKeyTexts).empty());
}

// The editors' cancels and the tip's close select the empty item again on every
// page while its model is current; a keypad page ignores them for another model.
TEST_F(KeypadPagesTest, EveryPageClosesAKeyItemForItsModelOnly) {
  const struct {
    const char* model;
    const char* hardKey;
    const char* other;  // another model, current for the second half
    bool otherClosesToo;
  } pages[] = {
      {"NORVI_DEV07", "COptionUI_TabletKey_H", kPadA, true},
      {kPadA, "ZPlateShortcutPage_PadA_COptionUI_TabletKey_H", "NORVI_DEV07", false},
      {kPadB, "ZPlateShortcutPage_PadB_COptionUI_TabletKey_H", "NORVI_DEV07", false},
  };
  const char* closers[] = {msg::ZKeySettingPanel_Cancel, msg::ZDialSettingPage_Cancel, msg::Hide_LabAndComb};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.model);
    Plug(QStringLiteral("u-") + p.model, QLatin1String(p.model));
    std::unique_ptr<QWidget> page;
    QWidget& owner = StandInOwner();
    if (p.model == std::string(kPadA)) page = std::make_unique<ZPlateShortcutPage_PadA>(m_Desktop, owner, nullptr);
    else if (p.model == std::string(kPadB)) page = std::make_unique<ZPlateShortcutPage_PadB>(m_Desktop, owner, nullptr);
    else page = std::make_unique<ZPlateShortcutPage>(m_Desktop, Services().log, owner, nullptr);
    page->resize(1240, 760);
    page->show();
    Refresh();
    // Chosen as a click chooses (the editor opens); the tip a click's hover
    // shows could cover the next key.
    const QList<ZOptionUI*> keys = page->findChildren<ZOptionUI*>(QLatin1String(p.hardKey));
    ASSERT_FALSE(keys.isEmpty());
    ZOptionUI* key = keys.front();
    for (const char* closer : closers) {
      SCOPED_TRACE(closer);
      key->SetSelected(true, true);
      ASSERT_TRUE(key->IsSelected());
      DispatchCmdMsg(QLatin1String(closer), CmdMsgParam{});
      EXPECT_FALSE(key->IsSelected());
    }
    Plug(QStringLiteral("u-") + p.other, QLatin1String(p.other));
    key->SetSelected(true, true);
    DispatchCmdMsg(QLatin1String(msg::ZKeySettingPanel_Cancel), CmdMsgParam{});
    EXPECT_EQ(key->IsSelected(), !p.otherClosesToo);
  }
}

TEST_F(KeypadPagesTest, AmbientPanelNeverSaves) {
  ZAmbientLightingPanel panel(nullptr);
  for (const char* model : {"NORVI_DEV07", kPadA, kPadB}) {
    Plug(QStringLiteral("u"), QLatin1String(model));
    const std::string before = StoreBytes();
    DispatchCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{});
    DispatchCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{0, 0, Json::Value("MsgFrom:ZPlateShortcutPage")});
    EXPECT_EQ(StoreBytes(), before) << model;
    EXPECT_EQ(m_Bus->Count(QLatin1String(msg::UIConfigChanged)), 0) << model;
  }
}

}  // namespace
}  // namespace penpanel::testing

namespace penpanel::testing {
namespace {

class ExpressKeyScreens : public PageTest {};

// Each page in both skins with a device of each kind, for a person to look at.
TEST_F(ExpressKeyScreens, EveryPageInBothSkins) {
  const struct {
    const char* model;
    const char* extra;
    const char* shot;
  } devices[] = {
      {"NORVI_DEV07", R"("hbtnNum":8,"bMultimedia":true,"bBattery":true,"MKeyCfg":[{"MKeyType":4}])", "tablet"},
      {"NORVI_M22T", R"("hbtnNum":10,"bIsTouchMonitor":true,"bMultimedia":true,"MKeyCfg":[{"MKeyType":4},{"MKeyType":4}])",
       "display"},
      {"NORVI_DEV01", R"("hbtnNum":10,"bBattery":true,"BluetoothConnected":true)", "keypad_small"},
      {"NORVI_DEV02", R"("hbtnNum":18,"bBattery":true,"BluetoothConnected":true,"MKeyCfg":[{"MKeyType":4}])",
       "keypad_large"},
  };
  for (int skin : {0, 1}) {
    UseSkin(skin);
    for (const auto& d : devices) {
      Plug(QStringLiteral("u-") + d.model, QLatin1String(d.model), true, d.extra);
      std::unique_ptr<QWidget> page;
      const QString model = QLatin1String(d.model);
      QWidget& owner = StandInOwner();
      if (model == QLatin1String("NORVI_DEV01"))
        page = std::make_unique<ZPlateShortcutPage_PadA>(m_Desktop, owner, nullptr);
      else if (model == QLatin1String("NORVI_DEV02"))
        page = std::make_unique<ZPlateShortcutPage_PadB>(m_Desktop, owner, nullptr);
      else page = std::make_unique<ZPlateShortcutPage>(m_Desktop, Services().log, owner, nullptr);
      page->resize(1240, 760);
      page->setAutoFillBackground(true);
      QPalette pal = page->palette();
      pal.setColor(QPalette::Window, OpaqueColor(GetColor("SettingPageBK")));
      page->setPalette(pal);
      page->show();
      DispatchCmdMsg(QLatin1String(msg::DevConnected), CmdMsgParam{});
      Json::Value power;
      power["PowerRate"] = 60;
      DispatchCmdMsg(QLatin1String(msg::PowerInfo), CmdMsgParam{0, 0, power});
      PumpEvents(50);
      Shoot(page.get(), std::string("expresskeys_") + d.shot + (skin == 0 ? "_light" : "_dark"));
      if (d.shot == std::string("tablet")) {
        // The key tip over the first key.
        if (auto* key = page->findChild<ZOptionUI*>(QStringLiteral("COptionUI_TabletKey_H"))) {
          QEvent enter(QEvent::Enter);
          QCoreApplication::sendEvent(key, &enter);
          PumpEvents(20);
          Shoot(page.get(), std::string("expresskeys_tablet_tip") + (skin == 0 ? "_light" : "_dark"));
        }
      }
    }
  }
  UseSkin(0);
}

}  // namespace
}  // namespace penpanel::testing
