// The tray's menu relay, the hot-key names over the simulated desktop's hot
// keys and the keyboard hook without a window system that grants grabs
// (offscreen).

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

#include <functional>
#include <optional>
#include <string>

#include "penpanel/base/app_log.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/shell/tray.h"
#include "platform/hotkey/sim/sim_hot_keys.h"

namespace penpanel {
namespace {

// Generous by default: other test programs load the machine at the same time.
template <class Pred>
bool PumpUntil(Pred pred, int ms = 20000) {
  return penpanel_test::PumpUntil(pred, ms);
}

constexpr uint32_t kCtrlAlt = MOD_CONTROL | MOD_ALT;
constexpr uint32_t kVkT = 0x54, kVkH = 0x48, kVkJ = 0x4A;

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);

// Each test has its own base state and log.
class ShellTest : public penpanel_test::BaseTest {
 protected:
  QString LogText() const {
    QFile f(m_LogPath);
    f.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(f.readAll());
  }

 private:
  QString m_LogPath = OpenTestLog();
};
using HotKeysUnavailable = ShellTest;
using HotKeyService = ShellTest;
using Tray = ShellTest;
using InputHook = ShellTest;

// A fresh manager over a fresh simulated desktop for each test.
class HotKeyNames : public ShellTest {
 protected:
  void SetUp() override {
    auto sim = std::make_unique<platform::SimHotKeys>();
    m_Sim = sim.get();
    m_HotKeys.emplace(std::move(sim));
    m_Spy = std::make_unique<QSignalSpy>(ZHotKeyMng::GetInstance(), &ZHotKeyMng::HotKeyActivated);
  }
  void TearDown() override {
    m_Spy.reset();
    m_HotKeys.reset();
  }

  // Names the manager reported for the presses, in order.
  QStringList Press(std::initializer_list<std::pair<uint32_t, uint32_t>> combos) {
    size_t expected = 0;
    for (auto [mods, vk] : combos) expected += m_Sim->Press(mods, vk) ? 1 : 0;
    PumpUntil([&] { return static_cast<size_t>(m_Spy->count()) >= expected; }, 2000);
    QCoreApplication::processEvents();
    QStringList names;
    for (const QList<QVariant>& args : *m_Spy) names << args.at(0).toString();
    m_Spy->clear();
    return names;
  }

  platform::SimHotKeys* m_Sim = nullptr;
  std::optional<InstalledHotKeys> m_HotKeys;
  std::unique_ptr<QSignalSpy> m_Spy;
};

TEST_F(HotKeyNames, ReRegisteringMovesTheNameAndEachPressSignalsOnce) {
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkT));
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkJ));
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyShowPrimaryPenDataWnd, kPrimaryPenDataModifiers, kPrimaryPenDataKey));
  EXPECT_EQ(Press({{kCtrlAlt, kVkT}, {kCtrlAlt, kVkJ}, {kPrimaryPenDataModifiers, kPrimaryPenDataKey}}),
            (QStringList{kHotKeyShowMainWnd, kHotKeyShowPrimaryPenDataWnd}));
}

TEST_F(HotKeyNames, AConflictIsRefusedAndEveryEarlierHotKeyKeepsWorking) {
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkT));
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyCheckScreen, kCtrlAlt, kVkH));
  m_Sim->HoldElsewhere(kCtrlAlt, kVkJ);
  EXPECT_FALSE(RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkJ));   // another program's
  EXPECT_FALSE(RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkH));   // another name's
  EXPECT_EQ(Press({{kCtrlAlt, kVkT}, {kCtrlAlt, kVkH}}), (QStringList{kHotKeyShowMainWnd, kHotKeyCheckScreen}));
}

TEST_F(HotKeyNames, NamesKeepTheirIdsAndUnknownIdsAreNotConsumed) {
  const uint16_t id = ZHotKey_Win::GetAtomId(kHotKeyShowMainWnd);
  EXPECT_EQ(ZHotKey_Win::GetAtomId(kHotKeyShowMainWnd), id);
  EXPECT_NE(ZHotKey_Win::GetAtomId(kHotKeyCheckScreen), id);
  EXPECT_EQ(ZHotKey_Win::GetNameById(id), kHotKeyShowMainWnd);

  ZHotKey_Win* win = ZHotKey_Win::GetInstance();
  long result = 0;
  HotKeyMsg known{WM_HOTKEY, id};
  HotKeyMsg unknown{WM_HOTKEY, 0x1234};
  HotKeyMsg other{WM_HOTKEY + 1, id};
  EXPECT_TRUE(win->nativeEventFilter(kHotKeyEventType, &known, &result));
  EXPECT_FALSE(win->nativeEventFilter(kHotKeyEventType, &unknown, &result));
  EXPECT_FALSE(win->nativeEventFilter(kHotKeyEventType, &other, &result));
  EXPECT_FALSE(win->nativeEventFilter("xcb_generic_event_t", &known, &result));
  QCoreApplication::processEvents();
  EXPECT_EQ(m_Spy->count(), 1);

  // Unregistering ends the combination and forgets the name.
  ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyCheckScreen, kCtrlAlt, kVkH));
  const uint16_t checkScreen = ZHotKey_Win::GetAtomId(kHotKeyCheckScreen);
  UnregisterGlobalHotKey(kHotKeyCheckScreen);
  EXPECT_EQ(ZHotKey_Win::GetNameById(checkScreen), QString());
  m_Spy->clear();
  EXPECT_EQ(Press({{kCtrlAlt, kVkH}}), QStringList{});
}

TEST_F(HotKeysUnavailable, RegistrationFailsWithOneLogLine) {
  InstalledHotKeys hotKeys(platform::CreateUnavailableHotKeys("no X11 display: global hot keys are unavailable"));
  EXPECT_FALSE(RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkT));
  EXPECT_FALSE(RegisterGlobalHotKey(kHotKeyCheckScreen, kCtrlAlt, kVkH));
  EXPECT_EQ(LogText().count("global hot keys are unavailable"), 1);
}

// The accessors reach only an installed service; its end takes its event
// filter and its combinations with it.
TEST_F(HotKeyService, AccessorsAbortUntilInstalledAndTheEndReleasesEverything) {
  struct Accessor {
    std::function<void()> use;
    std::string message;
  };
  const Accessor accessors[] = {
      {[] { ZHotKeyMng::GetInstance(); }, "the hot-key manager \\(ZHotKeyMng\\) is used before"},
      {[] { ZHotKey_Win::GetInstance(); }, "the global hot keys \\(ZHotKey_Win\\) is used before"},
      {[] { ZHotKey_Win::Register(kHotKeyShowMainWnd, kCtrlAlt, kVkT); }, "the global hot keys \\(ZHotKey_Win\\)"},
      {[] { ZHotKey_Win::GetAtomId(kHotKeyShowMainWnd); }, "the global hot keys \\(ZHotKey_Win\\)"},
      {[] { RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkT); }, "the hot-key manager \\(ZHotKeyMng\\)"},
  };
  for (const Accessor& a : accessors) EXPECT_DEATH(a.use(), a.message);

  auto owned = std::make_unique<platform::SimHotKeys>();
  platform::SimHotKeys* sim = owned.get();
  uint16_t id = 0;
  {
    InstalledHotKeys hotKeys(std::move(owned));
    EXPECT_EQ(ZHotKeyMng::GetInstance(), &hotKeys.Get());
    QSignalSpy spy(&hotKeys.Get(), &ZHotKeyMng::HotKeyActivated);
    ASSERT_TRUE(RegisterGlobalHotKey(kHotKeyShowMainWnd, kCtrlAlt, kVkT));
    id = ZHotKey_Win::GetAtomId(kHotKeyShowMainWnd);
    EXPECT_TRUE(sim->Press(kCtrlAlt, kVkT));
    EXPECT_TRUE(PumpUntil([&] { return spy.count() == 1; }, 2000));
  }
  // No filter of the ended service is left to consume (or crash on) a press.
  HotKeyMsg msg{WM_HOTKEY, id};
  long result = 0;
  EXPECT_FALSE(QAbstractEventDispatcher::instance()->filterNativeEvent(kHotKeyEventType, &msg, &result));
  for (const Accessor& a : accessors) EXPECT_DEATH(a.use(), a.message);

  // The next service keeps a table of its own: no name of the ended one, and its first atom again.
  InstalledHotKeys next(std::make_unique<platform::SimHotKeys>());
  EXPECT_EQ(ZHotKey_Win::GetNameById(id), QString());
  EXPECT_EQ(ZHotKey_Win::GetAtomId(kHotKeyShowMainWnd), id);
}

TEST_F(Tray, MenuItemsReportTheirIdOnceAndADirectCallNothing) {
  ZTray tray;
  tray.AddMenuItem("TRAY_ITEM_SHOW", "打开主界面");
  tray.AddSeparator();
  tray.AddMenuItem("TRAY_ITEM_CLOSE", "退出");
  QSignalSpy spy(&tray, &ZTray::TrayMenuItemClicked);
  ASSERT_EQ(tray.GetMenu()->actions().size(), 3);
  QAction* close = tray.GetMenu()->findChild<QAction*>("TRAY_ITEM_CLOSE");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), "退出");
  close->trigger();
  tray.OnActionTriggered();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), "TRAY_ITEM_CLOSE");
}

intptr_t SwallowAll(int, uintptr_t, intptr_t) { return 1; }

TEST_F(InputHook, StopWithoutStartIsZeroAndARefusedGrabIsLogged) {
  ZInputHook hook(kKeyboardHook);
  EXPECT_EQ(hook.Stop(), 0);
  EXPECT_EQ(LogText().count("Hook_Start fail:"), 0);

  // Offscreen windows grant no grab.
  QLineEdit field;
  field.show();
  field.activateWindow();
  field.setFocus();
  PumpUntil([&] { return QApplication::focusWidget() == &field; }, 2000);
  EXPECT_FALSE(hook.Start(&SwallowAll));
  EXPECT_FALSE(hook.IsInstalled());
  EXPECT_EQ(hook.Stop(), 0);
  EXPECT_EQ(LogText().count("Hook_Start fail:"), 1);
}

}  // namespace
}  // namespace penpanel
