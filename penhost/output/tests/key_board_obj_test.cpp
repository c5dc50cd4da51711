/*
 * Checks ZKeyBoardObj through the input it hands to a recording injector, and the key-name tables
 * beside it. Keys turns each recorded batch into one string, so a test compares order, grouping
 * and flags in a single look. The fixture swaps in a manual clock; Advance moves it and then pumps
 * the message queue, which is how a held key's release comes due without real waiting.
 */
#include "penhost/output/key_board_obj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "penhost/output/key_names.h"
#include "penhost/output/tests/recording_injector.h"
#include "platform/core/clock.h"
#include "platform/window/message_loop.h"

namespace penhost::output {
namespace {

using testing_output::RecordingInjector;

// "vk:flags" per key input, one string per batch: easy to read in a table.
std::vector<std::string> Keys(const RecordingInjector& inj) {
  std::vector<std::string> out;
  for (const auto& batch : inj.batches) {
    std::string line;
    for (const platform::Input& in : batch) {
      // The space goes in before each entry except the first, so an empty batch would show as an
      // empty string and not vanish from the list.
      if (!line.empty()) line += ' ';
      char buf[16];
      std::snprintf(buf, sizeof buf, "%02X:%u", in.ki.vk, in.ki.flags);
      line += buf;
    }
    out.push_back(line);
  }
  return out;
}

class ZKeyBoardObjTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallClock(m_Clock); }
  // The installed clock is not tied to the fixture's life, so later tests need the system clock
  // put back.
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }
  // The clock has to move before the queue is drained: what falls due at the new time is then
  // dispatched before the test looks at the batches.
  void Advance(int ms) {
    m_Clock->Advance(std::chrono::milliseconds(ms));
    platform::Msg msg;
    while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);
  }

  std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
  RecordingInjector m_Inj;
};

TEST_F(ZKeyBoardObjTest, PressAndReleaseFollowTheModifierRules) {
  ZKeyBoardObj kb(m_Inj);
  kb.SendKeys(kModCtrl | kModShift | kModAlt | kModWin, {0}, true);  // modifiers in Ctrl, Shift, Alt, Win order
  kb.SendKeys(kModCtrl, {0x41}, true);                                // Ctrl already held: only A down
  kb.SendKeys(kModCtrl, {0x41}, false);                               // A up, then Ctrl up
  kb.SendKeys(kModAlt, {0xBC, 0xBD}, false);  // Alt up even though held by another press
  kb.SendKeys(0, {0}, true);                  // nothing at all
  // Flag 2 is key up and 1 the extended key, so BC:3 is the release of an extended key. The key
  // list {0} adds no key input.
  EXPECT_EQ(Keys(m_Inj), (std::vector<std::string>{
                             "11:0 10:0 12:0 5B:0",
                             "41:0",
                             "41:2 11:2",
                             "BC:3 BD:2 12:2",
                         }));
  // Ctrl went up with A and Alt with the third call; no release named Shift or Win.
  EXPECT_EQ(kb.HeldModifiers(), kModShift | kModWin);
  // The second batch holds just the A press; 0x1E is the set 1 scan code of A.
  EXPECT_EQ(m_Inj.batches[1][0].ki.scan, 0x1E);
}

TEST_F(ZKeyBoardObjTest, ReleaseAllSendsKeysAscendingThenWinAltShiftCtrl) {
  ZKeyBoardObj kb(m_Inj);
  // Pressed out of order on purpose: 5A, 25, 41 must come back as 25, 41, 5A.
  kb.SendKeys(kModCtrl | kModAlt, {0x5A, 0x25, 0x41}, true);
  m_Inj.batches.clear();
  kb.ReleaseAll();
  EXPECT_EQ(Keys(m_Inj), (std::vector<std::string>{"25:3 41:2 5A:2 12:2 11:2"}));
  EXPECT_TRUE(kb.HeldKeys().empty());
  EXPECT_EQ(kb.HeldModifiers(), 0);
  m_Inj.batches.clear();
  kb.ReleaseAll();  // nothing held: no input
  EXPECT_TRUE(m_Inj.batches.empty());
}

TEST_F(ZKeyBoardObjTest, HeldKeysReleaseOnce200MsAfterTheLastHold) {
  ZKeyBoardObj kb(m_Inj);
  // Holds fall at 0, 100 and 200 ms. The first one's 200 ms would end at 200, so a release at 400
  // proves that each hold restarts the wait.
  for (int i = 0; i < 3; ++i) {
    kb.SendKeys(kModCtrl, {0xDD}, true);
    kb.HoldKeys(kModCtrl, {0xDD});
    Advance(100);
  }
  m_Inj.batches.clear();
  Advance(99);  // 199 ms after the third hold
  EXPECT_TRUE(m_Inj.batches.empty());
  Advance(1);
  EXPECT_EQ(Keys(m_Inj), (std::vector<std::string>{"DD:2 11:2"}));
  Advance(1000);
  EXPECT_EQ(m_Inj.batches.size(), 1u);  // the timer stopped
}

TEST_F(ZKeyBoardObjTest, DestructionReleasesWhatIsHeld) {
  {
    ZKeyBoardObj kb(m_Inj);
    kb.SendKeys(kModShift, {0x31}, true);
    kb.HoldKeys(kModShift, {0x31});
  }
  Advance(500);  // the dead injector's timer does not fire
  EXPECT_EQ(Keys(m_Inj), (std::vector<std::string>{"10:0 31:0", "31:2 10:2"}));
}

TEST(KeyNames, TableLookUpsAndExtendedRule) {
  EXPECT_EQ(KeyNameTable().size(), kKeyNameCount);
  struct Case {
    const char* name;
    uint8_t code;
    uint32_t extended;
  } cases[] = {
      {"0", 0x30, 0},       {"Z", 0x5A, 0},       {"F13", 0x7C, 0},    {"F24", 0x87, 0},
      {"Numpad7", 0x67, 0}, {"Numpad/", 0x6F, 0}, {"Space", 0x20, 0},  {"Enter", 0x0D, 0},
      {"Esc", 0x1B, 1},     {"Backspace", 0x08, 1}, {"\u2190", 0x25, 1}, {"Delete", 0x2E, 1},
      {",", 0xBC, 1},       {"-", 0xBD, 0},       {"]", 0xDD, 0},      {"'", 0xDE, 0},
      {"!", 0xDF, 1},       {"<", 0xE2, 1},       {";", 0xBA, 1},      {"\\", 0xDC, 0},
      {"f13", 0, 1},        {"", 0, 1},
  };
  for (const Case& c : cases) {
    // Code 0 means the name is unknown. Matching minds the case: "F13" gives 0x7C, "f13" gives 0,
    // and the extended column is not checked for such rows.
    EXPECT_EQ(FindKeyByName(c.name).code, c.code) << c.name;
    if (c.code) {
      EXPECT_EQ(NeedsExtendedFlag(c.code), c.extended) << c.name;
    }
  }
  EXPECT_EQ(KeysFromText("07"), (std::vector<uint8_t>{0x30, 0x37}));
  // One code per character, not per byte: the arrow takes three bytes in UTF-8 yet yields the
  // single 0x26, and the unknown "a" keeps its place as 0.
  EXPECT_EQ(KeysFromText("a]\u2191"), (std::vector<uint8_t>{0, 0xDD, 0x26}));
  EXPECT_EQ(NeedsExtendedFlag(0xAD), platform::KEYEVENTF_EXTENDEDKEY);  // media keys
}

}  // namespace
}  // namespace penhost::output
