// The doorbell beside a mailbox, between real processes. This process's
// clock is a manual one that never moves by itself: its reader's 200 ms
// poll pause never ends unless the bell rings or the test moves the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/tests/mail_test_support.h"
#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "tests/support/child_process.h"

namespace foundation {
namespace {
using mail_test::Collector;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

std::filesystem::path PeerPath() { return platform::ExecutableDir() / "mail_test_peer"; }

class MailDoorbellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<platform::ManualClock>();
    platform::InstallClock(clock);
    ASSERT_EQ(mail.CreateMail("NORVI_CfgAppMail", &mails, ZLocalMail::kSendViewSize), kMailSuccess);
    mail.StartRecv();
  }
  void TearDown() override {
    mail.StopRecv();
    platform::InstallClock(std::make_shared<platform::SystemClock>());
  }

  testing_support::ScopedRuntimeDir runtime;
  std::shared_ptr<platform::ManualClock> clock;
  Collector mails;
  ZLocalMail mail{ZLocalMail::kDriverMailSize};
};

TEST_F(MailDoorbellTest, APeersReplyRingsTheReaderAwake) {
  ChildProcess peer(PeerPath(), {"mailbox", "NORVI_DriverMail", "10240"});
  ASSERT_TRUE(WaitUntil([] { return ZLocalMail::IsMailExist("NORVI_DriverMail"); }));
  for (int i = 0; i < 3; ++i) {
    Json::Value request;
    request["cmd"] = i;
    request["SenderMailName"] = "NORVI_CfgAppMail";
    ASSERT_EQ(mail.SendMail("NORVI_DriverMail", json::ToStyled(request), 666), kMailSuccess);
    // The peer polls on its own clock, we on a clock that stands: only the bell brings the reply.
    ASSERT_TRUE(mails.WaitCount(i + 1, 20000)) << "reply " << i;
    Json::Value reply;
    ASSERT_TRUE(json::Parse(mails.Mails().back().second, reply));
    EXPECT_EQ(json::GetInt(reply, "cmd", -9), i);
  }
  Json::Value quit;
  quit["cmd"] = -1;
  EXPECT_EQ(mail.SendMail("NORVI_DriverMail", json::ToStyled(quit), 666), kMailSuccess);
  EXPECT_EQ(peer.WaitExit(20000), 0);
}

TEST_F(MailDoorbellTest, APeerThatDoesNotRingIsReadAtThePoll) {
  // The reader's first look (at once on its worker) is over before the peer writes.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ChildProcess peer(PeerPath(), {"plainsend", "NORVI_CfgAppMail", R"({"cmd":7})"});
  ASSERT_EQ(peer.WaitExit(20000), 0);
  // Still in the pause: nothing rang.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mails.Count(), 0u);
  clock->Advance(std::chrono::milliseconds(ZLocalMail::kPollMs));
  ASSERT_TRUE(mails.WaitCount(1, 20000));
  EXPECT_EQ(mails.Mails()[0].second, R"({"cmd":7})");
}

}  // namespace
}  // namespace foundation
