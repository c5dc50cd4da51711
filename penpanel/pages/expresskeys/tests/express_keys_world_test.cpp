// End to end with the real penhost and tablet-sim: a function chosen on an
// express-key page is saved, reaches Penhost, and the next simulated press,
// dial turn or ring slide injects it; key groups switched on the page and on
// the keypad stay in step with what the keypad's keys do.

#include "foundation/json_helpers.h"
#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/main_window.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/current_app.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_b.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "platform/core/file_io.h"

#include <QElapsedTimer>
#include <QTest>

namespace penpanel::testing {
namespace {

constexpr const char* kTablet = "NORVI_DEV15";
constexpr const char* kPad = "NORVI_DEV02";
constexpr const char* kCtrlA = "K11 | K41 | K41u | K11u";
constexpr const char* kCtrlB = "K11 | K42 | K42u | K11u";

sKeyFunc Ctrl(int key) {
  sKeyFunc f;
  f.EKFunc = kFuncCombo;
  f.CombKeyMask = kModCtrl;
  f.Keys = {key};
  return f;
}

class ExpressKeysWorld : public PanelWorld {
 protected:

  // Repeats the action until what it injects is exactly `want`: the first
  // tries may still run the function Penhost had before it reloaded.
  template <class Action>
  bool InjectsSoon(Action act, const std::string& want) {
    std::string last;
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    while (!ok && clock.elapsed() < kWorldLimitMs) {
      const size_t from = InputCount();
      act();
      PumpUntil([&] { return InputText(from).size() >= want.size(); }, 1500);
      PumpEvents(50);
      last = InputText(from);
      ok = last == want;
    }
    EXPECT_TRUE(ok) << "last: " << last << "\n" << DriverLog();
    return ok;
  }
  void Press(const std::string& mask) {
    ASSERT_TRUE(Sim("keys t1 " + mask));
    ASSERT_TRUE(Sim("keys t1 0x0"));
  }
  void SetForeground(const std::string& exe) {
    Json::Value doc(Json::objectValue);
    doc["path"] = exe;
    ASSERT_TRUE(platform::ReplaceFileAtomically(SimDir() / "foreground.json", foundation::json::ToCompact(doc)));
  }
  template <class T>
  static T* ItemOf(QWidget* page, const QString& name, int index) {
    for (T* o : page->findChildren<T*>(name))
      if (o->userValue == index) return o;
    return nullptr;
  }
  // Opens the key editor from the page's item and confirms it with `rec`.
  void AssignKey(QWidget* page, const QString& itemName, int index, const sKeyFunc& rec) {
    ZOptionUI* item = ItemOf<ZOptionUI>(page, itemName, index);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton);
    ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
    QString name, tag;
    int keyIndex = 0;
    sKeyFunc shown;
    editor->GetKeyFunc(name, keyIndex, shown, tag);
    editor->SetKeyFunc(name, keyIndex, rec, tag);
    editor->OnOK();
    PumpEvents();
  }
};

TEST_F(ExpressKeysWorld, KeyDialAndRingFunctionsReachPenhostPerApplication) {
  ASSERT_TRUE(StartPanel());
  ZPlateShortcutPage page(m_Desktop, Services().log, *Window(), nullptr);
  page.resize(1240, 760);
  page.show();
  ASSERT_TRUE(PlugTablet("t1", kTablet)) << DriverLog();
  ASSERT_TRUE(PenReady()) << DriverLog();
  ASSERT_TRUE(PumpUntil([&] { return !page.findChildren<ZOptionUI*>(QStringLiteral("COptionUI_TabletKey_H")).isEmpty(); }));

  // Express key 0, default settings: Ctrl+A.
  ASSERT_NO_FATAL_FAILURE(AssignKey(&page, QStringLiteral("COptionUI_TabletKey_H"), 0, Ctrl('A')));
  EXPECT_EQ(GetKeyGroupIndexOf(QLatin1String(kTablet)), 0);
  InjectsSoon([&] { Press("0x1"); }, kCtrlA);

  // Dial 0: the wheel without modifiers; the touch ring runs the same function.
  ZOptionUI* dial = ItemOf<ZOptionUI>(&page, QStringLiteral("COptionUI_TabletKey_M"), 0);
  ASSERT_NE(dial, nullptr);
  QTest::mouseClick(dial, Qt::LeftButton);
  ZDialSettingPage* dialEditor = ZDialSettingPage::GetInstance();
  int dialIndex = -1;
  sMuxKeyCfg rec;
  QString tag;
  dialEditor->GetDialFunc(dialIndex, rec, tag);
  ASSERT_EQ(dialIndex, 0);
  MuxKeyGroup& g = rec.GetOrAddGroup(rec.CurGroupIndex);
  g.CurMuxFuncClass = kMuxClassMouse;
  g.MouseModifyKey = 0;
  dialEditor->SetDialFunc(dialIndex, rec, tag);
  dialEditor->OnOK();
  InjectsSoon([&] { ASSERT_TRUE(Sim("dial t1 1 1")); }, "M800:120");
  InjectsSoon([&] { ASSERT_TRUE(Sim("dial t1 1 2")); }, "M800:-120");
  {
    const size_t from = InputCount();
    for (const char* p : {"0", "10", "20", "30", "40"}) ASSERT_TRUE(Sim(std::string("ring t1 ") + p));
    EXPECT_TRUE(PumpUntil([&] { return InputText(from).find("M800:") != std::string::npos; })) << InputText(from);
    EXPECT_EQ(InputText(from).find('K'), std::string::npos) << InputText(from);
  }

  // Per application: the painting program in front gets its own function for key 0.
  const QString paint = QStringLiteral("/opt/paint/paintapp");
  ASSERT_FALSE(AddCurrentApp(paint).isEmpty());
  SetCurrentAppPath(paint);
  ASSERT_NO_FATAL_FAILURE(AssignKey(&page, QStringLiteral("COptionUI_TabletKey_H"), 0, Ctrl('B')));
  ASSERT_NO_FATAL_FAILURE(SetForeground(paint.toStdString()));
  InjectsSoon([&] { Press("0x1"); }, kCtrlB);
  ASSERT_NO_FATAL_FAILURE(SetForeground("/usr/bin/texteditor"));
  InjectsSoon([&] { Press("0x1"); }, kCtrlA);
}

TEST_F(ExpressKeysWorld, GroupSwitchedOnTheTabletIsTheGroupItsKeysRun) {
  ASSERT_TRUE(StartPanel());
  ZPlateShortcutPage page(m_Desktop, Services().log, *Window(), nullptr);
  page.resize(1240, 760);
  page.show();
  ASSERT_TRUE(PlugTablet("t1", kTablet)) << DriverLog();
  // Group 0: key 0 Ctrl+A, key 1 selects group 1; group 1: key 0 Ctrl+B, key 1 selects group 0.
  for (int group : {1, 0}) {
    SetKeyGroupIndex(group);
    sKeyFunc select;
    select.EKFunc = 0x20000000;
    select.KeyGroupNum = 1 - group;
    ASSERT_TRUE(SetExpressKeyFunc(QStringLiteral("HKey0"), Ctrl(group == 0 ? 'A' : 'B')));
    ASSERT_TRUE(SetExpressKeyFunc(QStringLiteral("HKey1"), select));
  }
  ASSERT_TRUE(PenReady()) << DriverLog();
  InjectsSoon([&] { Press("0x1"); }, kCtrlA);
  // The tablet's group key: Penhost reports it, the page stores it, and key 0 runs group 1.
  const int selects = m_Bus->Count(QLatin1String(msg::SelectKeyGroup));
  Press("0x2");
  ASSERT_TRUE(WaitBus(QLatin1String(msg::SelectKeyGroup), selects + 1)) << DriverLog();
  EXPECT_TRUE(PumpUntil([&] { return GetKeyGroupIndexOf(QLatin1String(kTablet)) == 1; }));
  InjectsSoon([&] { Press("0x1"); }, kCtrlB);
  Press("0x2");
  EXPECT_TRUE(PumpUntil([&] { return GetKeyGroupIndexOf(QLatin1String(kTablet)) == 0; }));
  InjectsSoon([&] { Press("0x1"); }, kCtrlA);
}

TEST_F(ExpressKeysWorld, KeypadGroupFromThePageReachesPenhostWithItsTexts) {
  ASSERT_TRUE(StartPanel());
  ZPlateShortcutPage_PadB page(m_Desktop, *Window(), nullptr);
  page.resize(1240, 760);
  page.show();
  ASSERT_TRUE(PlugTablet("t1", kPad)) << DriverLog();
  ASSERT_TRUE(PumpUntil([&] { return DriverLog().find("\"cmd\" : 41") != std::string::npos; })) << DriverLog();
  auto* index = page.findChild<ZLabelUI*>(QStringLiteral("ZLableUI_GoupIndex"));
  QTest::mouseClick(page.findChild<ZButton*>(QStringLiteral("ZButtonUI_GroupUp")), Qt::LeftButton);
  EXPECT_EQ(index->text, QStringLiteral("2"));
  EXPECT_EQ(GetKeyGroupIndexOf(QLatin1String(kPad)), 1);
  // Penhost receives the keypad's display texts of the new group.
  EXPECT_TRUE(PumpUntil([&] { return DriverLog().find("\"GroupNum\" : 1") != std::string::npos; })) << DriverLog();
}

}  // namespace
}  // namespace penpanel::testing
