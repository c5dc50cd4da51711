// Keys held on the user's keyboard, as the pen path asks for them (Shift at
// a stroke's first contact): the X server knows them, whichever backend
// injects. The user's keyboard is the test's own XTest connection to a
// private X server, which the server treats like any other keyboard.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/inject/input_events.h"
#include "platform/inject/linux/linux_inject.h"
#include "tests/support/private_x_server.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {
namespace {

// Knows only the keys it injected itself, as the uinput backend does.
class InjectedKeys final : public IInputInjector {
 public:
  explicit InjectedKeys(uint16_t held) : m_Held(held) {}
  unsigned SendInput(std::span<const Input>) override { return 0; }
  uint16_t VkToScan(uint16_t) override { return 0; }
  uint64_t MessageExtraInfo() override { return 0; }
  bool GetCursorPos(int32_t&, int32_t&) override { return false; }
  bool SetCursorPos(int32_t, int32_t) override { return false; }
  bool IsKeyDown(uint16_t vk) override { return vk == m_Held; }
  bool ButtonsSwapped() override { return false; }

 private:
  uint16_t m_Held;
};

TEST(HeldKeys, TheUsersOwnKeysAreSeenWhateverInjects) {
  testing_support::PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "no Xvfb to start";
  Display* user = XOpenDisplay(server.name().c_str());
  ASSERT_NE(user, nullptr);

  struct Backend {
    std::string name;
    std::unique_ptr<IInputInjector> injector;
  } backends[] = {
      {"XTest", CreateXTestInputInjector()},
      {"uinput with the X cursor", CreateUinputWithXCursor(CreateUinputInputInjector(), CreateXTestInputInjector())},
  };
  // The key the user holds, a code that must see it and one that must not.
  struct Case {
    KeySym key;
    uint16_t seenAs;
    uint16_t notSeenAs;
  } cases[] = {
      {XK_Shift_L, VK_SHIFT, VK_RSHIFT},   {XK_Shift_R, VK_SHIFT, VK_LSHIFT},
      {XK_Shift_R, VK_RSHIFT, VK_CONTROL}, {XK_Control_R, VK_CONTROL, VK_SHIFT},
      {XK_Control_L, VK_LCONTROL, VK_RCONTROL}, {XK_a, 'A', VK_SHIFT},
  };
  for (Backend& b : backends) {
    ASSERT_TRUE(b.injector) << b.name;
    for (const Case& c : cases) {
      const std::string row = b.name + ", key " + XKeysymToString(c.key);
      const KeyCode code = XKeysymToKeycode(user, c.key);
      ASSERT_NE(code, 0) << row;
      EXPECT_FALSE(b.injector->IsKeyDown(c.seenAs)) << row << ": before the press";
      XTestFakeKeyEvent(user, code, True, CurrentTime);
      XSync(user, False);
      EXPECT_TRUE(b.injector->IsKeyDown(c.seenAs)) << row;
      EXPECT_FALSE(b.injector->IsKeyDown(c.notSeenAs)) << row;
      XTestFakeKeyEvent(user, code, False, CurrentTime);
      XSync(user, False);
      EXPECT_FALSE(b.injector->IsKeyDown(c.seenAs)) << row << ": after the release";
    }
  }

  // A key injected a moment ago counts before the X server has seen it.
  auto both = CreateUinputWithXCursor(std::make_unique<InjectedKeys>(VK_SHIFT), CreateXTestInputInjector());
  EXPECT_TRUE(both->IsKeyDown(VK_SHIFT));
  EXPECT_FALSE(both->IsKeyDown(VK_CONTROL));
  XCloseDisplay(user);
}

}  // namespace
}  // namespace platform
