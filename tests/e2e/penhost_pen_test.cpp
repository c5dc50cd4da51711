// The real penhost with tablet-sim and the simulated desktop: a pen stroke
// comes out as the output the driver chooses for the application in front,
// and an express key types its configured keys — both read back from the
// simulation's injected.jsonl. mail-peer keeps Penpanel's mailbox alive and
// carries command 1 with the key configuration.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/value.h>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/penhost_world.h"

namespace e2e {
namespace {

using testing_support::WaitUntil;

constexpr int kLimitMs = kFoundLimitMs;

// Express key 0 of the simulated model types Ctrl+A.
constexpr const char* kEKeySetting = R"({"NORVI_DEV07": {"TabFuncOpts": 1, "KeyCfgGroupNum": 0,
  "KeyGroup": {"0": {"HKeys": {"key0": {"EKFunc": 1, "CombKeyMask": 1, "Keys": [65]}}}}}})";

class PenhostPenTest : public PenhostWorld {
 protected:
  void SetUp() override {
    PenhostWorld::SetUp();
    std::ofstream(m_Dir.path() / "EKeySetting.dt") << kEKeySetting;
  }

  // Starts penhost with a tablet plugged in and the key configuration sent.
  void StartWithTablet() {
    ASSERT_TRUE(m_Sim->Command("plug t1 NORVI_DEV07"));
    StartPenhost();
    SendToPenhost(KeyConfigCommand(m_Dir.path() / "EKeySetting.dt", kPenpanelMail));
    ASSERT_TRUE(WaitForLog("检测到设备接入:NORVI_DEV07")) << m_Programs.DriverLog();
  }
  std::vector<Json::Value> Injected(const std::string& ev) { return e2e::Injected(m_SimDir, ev); }
  // Sends pen samples until one of kind `ev` is injected (the tablet may still be opening).
  bool PenUntil(const std::string& ev) { return e2e::PenUntil(*m_Sim, m_SimDir, ev, kLimitMs); }
};

// Windows Ink is on by default and no application holds a Wintab context:
// with pointer injection ready, the stroke is injected as pen pointer records.
TEST_F(PenhostPenTest, StrokeBecomesPenPointerRecords) {
  StartWithTablet();
  ASSERT_TRUE(PenUntil("pointer")) << m_Programs.DriverLog();
  const size_t before = Injected("pointer").size();
  ASSERT_TRUE(m_Sim->Command("stroke t1 1000 1000 30000 20000 n=100"));
  ASSERT_TRUE(m_Sim->WaitFor(R"("event":"sent")"));
  ASSERT_TRUE(WaitUntil([&] { return Injected("pointer").size() >= before + 100; }, kLimitMs));
  const std::vector<Json::Value> all = Injected("pointer");
  int pressed = 0, lastX = -1;
  for (size_t i = before; i < all.size(); ++i) {
    if (all[i]["pressure"].asInt() == 0) continue;
    ++pressed;
    EXPECT_GE(all[i]["x"].asInt(), lastX);
    lastX = all[i]["x"].asInt();
  }
  EXPECT_GE(pressed, 90);
  // The stroke ends hovering at 30000 of 40000: three quarters across 1920 pixels.
  ASSERT_TRUE(WaitUntil([&] { return std::abs(Injected("pointer").back()["x"].asInt() - 1440) <= 2; }, kLimitMs))
      << Injected("pointer").back().toStyledString();
}

// Without pointer injection or a virtual digitizer, the pen drives the mouse.
TEST_F(PenhostPenTest, WithoutInjectionTheStrokeDrivesTheMouse) {
  std::ofstream(m_SimDir / "inject.json") << R"({"pointer": false, "digitizer": false})";
  StartWithTablet();
  ASSERT_TRUE(PenUntil("mouse")) << m_Programs.DriverLog();
  ASSERT_TRUE(m_Sim->Command("pen t1 x=20000 y=12500 p=3000"));
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const Json::Value& m : Injected("mouse"))
          if (m["flags"].asUInt() & 0x2) return true;  // MOUSEEVENTF_LEFTDOWN: the tip touched
        return false;
      },
      kLimitMs));
  const Json::Value last = Injected("mouse").back();
  EXPECT_TRUE(last["flags"].asUInt() & 0x8000);  // absolute
  EXPECT_NEAR(last["dx"].asInt(), 32768, 2);
  EXPECT_NEAR(last["dy"].asInt(), 32768, 2);
  EXPECT_TRUE(Injected("pointer").empty());
}

TEST_F(PenhostPenTest, ExpressKeyTypesItsConfiguredKeys) {
  StartWithTablet();
  ASSERT_TRUE(PenUntil("pointer")) << m_Programs.DriverLog();  // the tablet reads reports
  ASSERT_TRUE(m_Sim->Command("keys t1 0x1"));
  ASSERT_TRUE(m_Sim->Command("keys t1 0x0"));
  const auto keyEvents = [&] {
    std::string seq;
    for (const Json::Value& k : Injected("key"))
      seq += std::to_string(k["vk"].asInt()) + ((k["flags"].asUInt() & 0x2) ? "u " : "d ");
    return seq;
  };
  ASSERT_TRUE(WaitUntil([&] { return keyEvents().find("65u") != std::string::npos; }, kLimitMs))
      << keyEvents() << m_Programs.DriverLog();
  const std::string seq = keyEvents();
  EXPECT_EQ(seq.find("17d"), 0u) << seq;  // Ctrl first
  EXPECT_LT(seq.find("65d"), seq.find("65u")) << seq;
  EXPECT_NE(seq.find("17u"), std::string::npos) << seq;
}

}  // namespace
}  // namespace e2e
