// The X11 hot keys on a private Xvfb, pressed through XTest by another X
// client that also plays the program holding a conflicting grab; the
// simulation's rules; and the fallback without a display.

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "platform/hotkey/global_hot_keys.h"
#include "platform/hotkey/sim/sim_hot_keys.h"
#include "platform/inject/vk_keysyms.h"
#include "tests/e2e/x_session.h"
#include "tests/support/temp_dir.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {
namespace {

constexpr uint32_t kVkT = 0x54, kVkH = 0x48, kVkY = 0x59, kVkP = 0x50, kVkF5 = 0x74;

class X11HotKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Session = std::make_unique<e2e::XSession>(m_Dir.path() / "xvfb.log");
    if (!m_Session->Ready()) GTEST_SKIP() << "no Xvfb";
    m_Other = XOpenDisplay(m_Session->Name().c_str());
    ASSERT_NE(m_Other, nullptr);
    std::string why;
    m_Keys = CreateX11HotKeys(m_Session->Name(), why);
    ASSERT_NE(m_Keys, nullptr) << why;
  }
  void TearDown() override {
    m_Keys.reset();
    if (m_Other) XCloseDisplay(m_Other);
  }

  // Presses the keys in order and releases them in reverse, as a user does.
  void Chord(std::initializer_list<KeySym> syms) {
    for (KeySym s : syms) XTestFakeKeyEvent(m_Other, XKeysymToKeycode(m_Other, s), True, CurrentTime);
    for (auto it = std::rbegin(syms); it != std::rend(syms); ++it)
      XTestFakeKeyEvent(m_Other, XKeysymToKeycode(m_Other, *it), False, CurrentTime);
    XSync(m_Other, False);
  }

  // Activations until `count` arrived or 20 s passed.
  std::vector<uint32_t> WaitActivations(size_t count) {
    std::vector<uint32_t> all;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (all.size() < count && std::chrono::steady_clock::now() < end) {
      for (uint32_t id : m_Keys->TakeActivations()) all.push_back(id);
      if (all.size() >= count) break;
      pollfd p{m_Keys->EventFd(), POLLIN, 0};
      poll(&p, 1, 50);
    }
    return all;
  }

  testing_support::TempDir m_Dir;
  std::unique_ptr<e2e::XSession> m_Session;
  Display* m_Other = nullptr;
  std::unique_ptr<IGlobalHotKeys> m_Keys;
};

TEST_F(X11HotKeysTest, PressOfAGrabbedCombinationReportsItsIdWhateverTheLocks) {
  ASSERT_EQ(m_Keys->Register(7, kHotKeyCtrl | kHotKeyAlt, kVkT), HotKeyStatus::Ok);
  ASSERT_EQ(m_Keys->Register(9, kHotKeyCtrl | kHotKeyAlt | kHotKeyShift, kVkP), HotKeyStatus::Ok);
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  Chord({XK_t});                                     // no modifiers: not ours
  Chord({XK_Control_L, XK_t});                       // a modifier short: not ours
  Chord({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_p});
  EXPECT_EQ(WaitActivations(2), (std::vector<uint32_t>{7, 9}));

  Chord({XK_Caps_Lock});  // Caps Lock on
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  Chord({XK_Caps_Lock});
  Chord({XK_Num_Lock});  // Num Lock on
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  Chord({XK_Num_Lock});
  EXPECT_EQ(WaitActivations(2), (std::vector<uint32_t>{7, 7}));
}

TEST_F(X11HotKeysTest, AnotherClientsGrabIsReportedAndTheOldCombinationKeepsWorking) {
  ASSERT_EQ(m_Keys->Register(1, kHotKeyCtrl | kHotKeyAlt, kVkT), HotKeyStatus::Ok);
  XGrabKey(m_Other, XKeysymToKeycode(m_Other, XK_h), ControlMask | Mod1Mask, DefaultRootWindow(m_Other), True,
           GrabModeAsync, GrabModeAsync);
  XSync(m_Other, False);

  EXPECT_EQ(m_Keys->Register(2, kHotKeyCtrl | kHotKeyAlt, kVkH), HotKeyStatus::Taken);
  EXPECT_EQ(m_Keys->Register(1, kHotKeyCtrl | kHotKeyAlt, kVkH), HotKeyStatus::Taken);
  EXPECT_EQ(m_Keys->Register(3, kHotKeyCtrl | kHotKeyAlt, kVkT), HotKeyStatus::Taken);  // our own id 1 has it
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  EXPECT_EQ(WaitActivations(1), (std::vector<uint32_t>{1}));

  // Moving id 1 to a free combination lets go of the old one.
  ASSERT_EQ(m_Keys->Register(1, kHotKeyCtrl | kHotKeyAlt, kVkY), HotKeyStatus::Ok);
  EXPECT_EQ(m_Keys->Register(3, kHotKeyCtrl | kHotKeyAlt, kVkT), HotKeyStatus::Ok);
  Chord({XK_Control_L, XK_Alt_L, XK_y});
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  EXPECT_EQ(WaitActivations(2), (std::vector<uint32_t>{1, 3}));

  // Once the other client lets go, the combination is ours to take.
  XUngrabKey(m_Other, XKeysymToKeycode(m_Other, XK_h), ControlMask | Mod1Mask, DefaultRootWindow(m_Other));
  XSync(m_Other, False);
  EXPECT_EQ(m_Keys->Register(2, kHotKeyCtrl | kHotKeyAlt, kVkH), HotKeyStatus::Ok);
}

TEST_F(X11HotKeysTest, UnregisteredCombinationsFallSilentAndFreeTheGrab) {
  ASSERT_EQ(m_Keys->Register(4, kHotKeyWin, kVkF5), HotKeyStatus::Ok);
  ASSERT_EQ(m_Keys->Register(5, kHotKeyAlt, kVkY), HotKeyStatus::Ok);
  EXPECT_TRUE(m_Keys->Unregister(4));
  EXPECT_FALSE(m_Keys->Unregister(4));
  Chord({XK_Super_L, XK_F5});
  Chord({XK_Alt_L, XK_y});
  EXPECT_EQ(WaitActivations(1), (std::vector<uint32_t>{5}));
  // The other client can grab what we let go of: the grab is really gone.
  XGrabKey(m_Other, XKeysymToKeycode(m_Other, XK_F5), Mod4Mask, DefaultRootWindow(m_Other), True, GrabModeAsync,
           GrabModeAsync);
  XSync(m_Other, False);
  EXPECT_EQ(m_Keys->Register(4, kHotKeyWin, kVkF5), HotKeyStatus::Taken);
  EXPECT_EQ(m_Keys->Register(6, kHotKeyAlt, 0xFF), HotKeyStatus::UnknownKey);
}

TEST(HotKeyBackends, WithoutADisplayEveryRegistrationIsUnavailable) {
  const char* old = std::getenv("DISPLAY");
  const std::string saved = old ? old : "";
  unsetenv("DISPLAY");
  auto keys = CreateGlobalHotKeys();
  EXPECT_EQ(keys->Register(1, kHotKeyCtrl, kVkT), HotKeyStatus::Unavailable);
  EXPECT_NE(keys->Unavailability(), "");
  EXPECT_EQ(keys->EventFd(), -1);
  if (old) setenv("DISPLAY", saved.c_str(), 1);

  std::string why;
  EXPECT_EQ(CreateX11HotKeys(":4711", why), nullptr);
  EXPECT_NE(why.find(":4711"), std::string::npos);
}

TEST(HotKeyBackends, SimulationFollowsTheX11Rules) {
  SimHotKeys sim;
  sim.HoldElsewhere(kHotKeyCtrl | kHotKeyAlt, kVkH);
  ASSERT_EQ(sim.Register(1, kHotKeyCtrl | kHotKeyAlt, kVkT), HotKeyStatus::Ok);
  EXPECT_EQ(sim.Register(1, kHotKeyCtrl | kHotKeyAlt, kVkH), HotKeyStatus::Taken);
  EXPECT_EQ(sim.Register(2, kHotKeyCtrl | kHotKeyAlt, kVkT), HotKeyStatus::Taken);
  EXPECT_TRUE(sim.Press(kHotKeyCtrl | kHotKeyAlt, kVkT));
  EXPECT_FALSE(sim.Press(kHotKeyCtrl | kHotKeyAlt, kVkH));
  pollfd p{sim.EventFd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 1);
  EXPECT_EQ(sim.TakeActivations(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(poll(&p, 1, 0), 0);
}

TEST(VkKeySyms, CodesAndKeySymsTranslateBothWays) {
  struct Row { uint32_t vk, sym, back; };
  for (const Row& r : {Row{0x54, XK_t, 0x54}, Row{0x35, XK_5, 0x35}, Row{0x74, XK_F5, 0x74},
                       Row{0x11, XK_Control_L, 0xA2}, Row{0xA3, XK_Control_R, 0xA3}, Row{0x10, XK_Shift_L, 0xA0},
                       Row{0x12, XK_Alt_L, 0xA4}, Row{0x5B, XK_Super_L, 0x5B}, Row{0x0D, XK_Return, 0x0D},
                       Row{0x67, XK_KP_7, 0x67}, Row{0xBA, XK_semicolon, 0xBA}}) {
    EXPECT_EQ(VkToKeySym(r.vk), r.sym) << r.vk;
    EXPECT_EQ(KeySymToVk(r.sym), r.back) << r.vk;
  }
  EXPECT_EQ(KeySymToVk(XK_T), 0x54u);
  EXPECT_EQ(VkToKeySym(0xFF), 0u);
  EXPECT_EQ(KeySymToVk(0x12345678), 0u);
}

}  // namespace
}  // namespace platform
