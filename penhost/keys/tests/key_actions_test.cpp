// The input-side actions of key functions: exactly which key and mouse
// inputs each kind of execution sends, and what goes to the desktop.

#include "penhost/keys/key_actions.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "foundation/cmdline_json.h"
#include "key_test_support.h"
#include "penhost/keys/key_func_bits.h"
#include "penhost/keys/open_rules.h"

namespace pk = penhost::keys;

namespace {

class KeyActionsTest : public ::testing::Test {
 protected:
  keys_test::KeyFuncsFixture fx{"{}"};
  pk::ZKeyActions& actions = fx.funcs->Actions();
};

struct CombCase {
  const char* name;
  uint16_t mask;
  std::vector<uint8_t> keys;
  int kind;
  const char* events;
};

TEST_F(KeyActionsTest, CombinationsSendTheirKeysByKind) {
  const CombCase cases[] = {
      {"click types each key alone inside the modifiers", 0x1, {0x41, 0x42}, pk::kKindClick,
       "K11 | K41 | K41u | K42 | K42u | K11u"},
      {"press leaves everything down", 0x1, {0x41}, pk::kKindPress, "K11 | K41"},
      {"release lets keys go, then modifiers", 0x1, {0x41}, pk::kKindRelease, "K41u | K11u"},
      {"modifiers only: no key input", 0x3, {0x11, 0xA0, 0x5B}, pk::kKindClick, "K11 K10 | K10u K11u"},
      {"no modifiers", 0, {0x2E}, pk::kKindClick, "K2Ee | K2Eeu"},
      {"unknown kind sends nothing", 0x1, {0x41}, 7, ""},
  };
  for (const CombCase& c : cases) {
    actions.DoCombKeys(c.mask, c.keys, c.kind);
    EXPECT_EQ(fx.injector.Take(), c.events) << c.name;
    EXPECT_TRUE(fx.shell.requests.empty()) << c.name;
  }
}

TEST_F(KeyActionsTest, SessionCombinationsGoToTheDesktopInsteadOfTyping) {
  actions.DoCombKeys(0x8, {0x4C}, pk::kKindClick);
  actions.DoCombKeys(0x1 | 0x4, {0x2E}, pk::kKindPress);
  actions.PressKeyCombo(0x4C, 0x8, pk::kKindRelease);  // whatever the kind
  EXPECT_EQ(fx.injector.Take(), "");
  EXPECT_EQ(fx.shell.requests, (std::vector<std::string>{"lock", "taskmgr", "lock"}));
  // With a second key it is an ordinary combination.
  actions.DoCombKeys(0x8, {0x4C, 0x41}, pk::kKindClick);
  EXPECT_EQ(fx.injector.Take(), "K5B | K4C | K4Cu | K41 | K41u | K5Bu");
}

TEST_F(KeyActionsTest, PressKeyComboKinds) {
  actions.PressKeyCombo(0x5A, 0x1, pk::kKindClick);
  EXPECT_EQ(fx.injector.Take(), "K11 K5A | K5Au K11u");
  actions.PressKeyCombo(0x5A, 0x1, pk::kKindPress);
  EXPECT_EQ(fx.injector.Take(), "K11 K5A");
  actions.PressKeyCombo(0x5A, 0x1, pk::kKindRelease);
  EXPECT_EQ(fx.injector.Take(), "K5Au K11u");
  actions.PressKeyCombo(0x5A, 0x1, 3);
  EXPECT_EQ(fx.injector.Take(), "");
}

struct MouseCase {
  const char* name;
  int button;
  uint16_t mods;
  int kind;
  const char* events;
};

TEST_F(KeyActionsTest, MouseFunctionsSendOneBatchAtTheCursor) {
  const MouseCase cases[] = {
      {"left click with Ctrl", pk::kMouseLeft, 0x1, pk::kKindClick, "K11e M2 M4 K11eu"},
      {"middle click", pk::kMouseMiddle, 0, pk::kKindClick, "M20 M40"},
      {"right click, all modifiers", pk::kMouseRight, 0xF, pk::kKindClick,
       "K11e K10e K12e K5Be M8 M10 K5Beu K12eu K10eu K11eu"},
      {"wheel up as a click sends nothing", pk::kMouseWheelUp, 0x1, pk::kKindClick, ""},
      {"wheel up as a press is one notch", pk::kMouseWheelUp, 0, pk::kKindPress, "M800:120"},
      {"wheel down with Shift", pk::kMouseWheelDown, 0x2, pk::kKindPress, "K10e M800:-120"},
      {"wheel release lets the modifiers go", pk::kMouseWheelDown, 0x2, pk::kKindRelease, "K10eu"},
      {"double click", pk::kMouseDoubleClick, 0x4, pk::kKindClick, "K12e M6 M6 K12eu"},
      {"double click as a press", pk::kMouseDoubleClick, 0, pk::kKindPress, "M6 M6"},
      {"double click release", pk::kMouseDoubleClick, 0, pk::kKindRelease, ""},
      {"unknown button", 6, 0x1, pk::kKindClick, ""},
  };
  for (const MouseCase& c : cases) {
    actions.DoMouseKeyFunc(c.button, c.mods, c.kind);
    EXPECT_EQ(fx.injector.Take(), c.events) << c.name;
  }
  EXPECT_EQ(fx.funcs->HoldBits().Get(), 0u);
}

TEST_F(KeyActionsTest, HeldButtonIsPressedOnceAndReleasedWithItsBit) {
  actions.DoMouseKeyFunc(pk::kMouseRight, 0x1, pk::kKindPress);
  EXPECT_EQ(fx.injector.Take(), "K11e M8");
  EXPECT_EQ(fx.funcs->HoldBits().Get(), pk::kHoldRight);
  actions.DoMouseKeyFunc(pk::kMouseRight, 0x1, pk::kKindPress);
  EXPECT_EQ(fx.injector.Take(), "");  // already held
  actions.DoMouseKeyFunc(pk::kMouseLeft, 0, pk::kKindPress);
  EXPECT_EQ(fx.funcs->HoldBits().Get(), pk::kHoldRight | pk::kHoldLeft);
  actions.DoMouseKeyFunc(pk::kMouseRight, 0x1, pk::kKindRelease);
  EXPECT_EQ(fx.injector.Take(), "M2 | M10 K11eu");
  EXPECT_EQ(fx.funcs->HoldBits().Get(), pk::kHoldLeft);
}

TEST_F(KeyActionsTest, MediaKeysAreOneExtendedPress) {
  const char* expected[] = {"KADe KADeu", "KAFe KAFeu", "KAEe KAEeu", "KB1e KB1eu", "KB3e KB3eu", "KB0e KB0eu"};
  for (int code = 0; code < 6; ++code) {
    actions.DoMediaKey(code);
    EXPECT_EQ(fx.injector.Take(), expected[code]) << code;
  }
  actions.DoMediaKey(6);
  actions.DoMediaKey(-1);
  EXPECT_EQ(fx.injector.Take(), "");
}

TEST_F(KeyActionsTest, PasteTypesCtrlVOnlyWhenTheClipboardTookTheText) {
  actions.DoPasteText("hello", pk::kKindPress);
  EXPECT_EQ(fx.shell.requests, (std::vector<std::string>{"clip hello"}));
  EXPECT_EQ(fx.injector.Take(), "K11 K56 | K56u K11u");
  actions.DoPasteText("again", pk::kKindRelease);
  EXPECT_EQ(fx.shell.requests.size(), 1u);

  fx.shell.clipboardWorks = false;
  actions.DoPasteText("lost", pk::kKindClick);
  EXPECT_EQ(fx.injector.Take(), "");  // no paste of what the clipboard held before
  ASSERT_EQ(fx.logs.size(), 1u);
}

TEST(OpenRulesTest, WwwGoesInFrontOfBareHostNamesOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"example.com", "www.example.com"},
      {"shop.cn", "www.shop.cn"},
      {"Example.NET", "www.Example.NET"},
      {"run.com", "www.run.com"},
      {"www.example.com", "www.example.com"},
      {"WWW.Example.net", "WWW.Example.net"},
      {"https://example.com", "https://example.com"},
      {"C:\\Tools\\run.com", "C:\\Tools\\run.com"},
      {"/usr/local/bin/tool.net", "/usr/local/bin/tool.net"},
      {"example.com:8080", "example.com:8080"},
      {"user@mail.cn", "user@mail.cn"},
      {"notes.txt", "notes.txt"},
      {"example.community", "example.community"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(pk::AddressForOpen(in), out) << in;
}

TEST_F(KeyActionsTest, OpenPathGoesToTheDesktopAsOneTarget) {
  actions.DoOpenAppPath("");
  actions.DoOpenAppPath("example.com");
  actions.DoOpenAppPath("/opt/My Tools/draw; rm -rf ~");
  EXPECT_EQ(fx.shell.requests,
            (std::vector<std::string>{"open www.example.com", "open /opt/My Tools/draw; rm -rf ~"}));
}

TEST_F(KeyActionsTest, PluginStartsWithItsCommandInsideOneJsonBlock) {
  actions.DoPluginCmd("/opt/plug/tool", "run \"x\" JsonEnd --help");
  ASSERT_EQ(fx.shell.requests, (std::vector<std::string>{"start /opt/plug/tool"}));
  ASSERT_EQ(fx.shell.lastArgs.size(), 1u);
  Json::Value cmd;
  ASSERT_TRUE(foundation::ReadCmdLineJson(fx.shell.lastArgs[0], cmd));
  EXPECT_EQ(cmd["cmd"].asString(), "run \"x\" JsonEnd --help");
  EXPECT_EQ(cmd["LangName"].asString(), "en");
  EXPECT_TRUE(fx.logs.empty());

  fx.shell.startError = ENOENT;
  actions.DoPluginCmd("/opt/plug/missing", "go");
  ASSERT_EQ(fx.logs.size(), 1u);
  EXPECT_EQ(fx.logs[0], "DoPluginCmd OpenApp(/opt/plug/missing," + pk::PluginCommandLine("go", "en") + ") fail:2");
}

}  // namespace
