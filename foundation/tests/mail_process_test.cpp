// Mailboxes and the instance mutex between real processes.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/mutex_obj.h"
#include "foundation/tests/mail_test_support.h"
#include "platform/core/environment.h"
#include "tests/support/child_process.h"

namespace foundation {
namespace {
using mail_test::Collector;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

std::filesystem::path PeerPath() { return platform::ExecutableDir() / "mail_test_peer"; }

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MailProcessTest : public ::testing::Test {
 protected:
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Temp;
};

TEST_F(MailProcessTest, JsonMailTravelsBothWaysAndBurstsAreRetriedInOrder) {
  Collector replies;
  // The peer sends with a 1 MiB view, so our own mailbox has that size.
  ZLocalMail mail(ZLocalMail::kDriverMailSize);
  ASSERT_EQ(mail.CreateMail("NORVI_CfgAppMail", &replies, ZLocalMail::kSendViewSize), kMailSuccess);
  mail.StartRecv();
  const auto peerLog = m_Temp.path() / "peer.log";
  ChildProcess peer(PeerPath(), {"mailbox", "NORVI_DriverMail", "10240"}, {}, peerLog);
  ASSERT_TRUE(WaitUntil([] { return ZLocalMail::IsMailExist("NORVI_DriverMail"); }));

  constexpr int kCount = 4;
  for (int i = 0; i < kCount; ++i) {
    Json::Value request;
    request["cmd"] = i;
    request["param"]["text"] = "笔 " + std::to_string(i);
    request["SenderMailName"] = "NORVI_CfgAppMail";
    mail.PostJsonMail("NORVI_DriverMail", request);
  }
  ASSERT_TRUE(replies.WaitCount(kCount, 30000)) << replies.Count() << " replies; peer: " << ReadText(peerLog);
  auto got = replies.Mails();
  for (int i = 0; i < kCount; ++i) {
    Json::Value reply;
    ASSERT_EQ(got[i].first, 666);
    ASSERT_TRUE(json::Parse(got[i].second, reply)) << got[i].second;
    EXPECT_EQ(json::GetInt(reply, "cmd", -9), i);
    EXPECT_EQ(json::GetString(json::Member(reply, "echo"), "text"), "笔 " + std::to_string(i));
  }

  Json::Value quit;
  quit["cmd"] = -1;
  EXPECT_EQ(mail.SendMail("NORVI_DriverMail", json::ToStyled(quit), 666), kMailSuccess);
  EXPECT_EQ(peer.WaitExit(10000), 0);
  EXPECT_FALSE(ZLocalMail::IsMailExist("NORVI_DriverMail"));
}

TEST_F(MailProcessTest, AKilledReceiverLeavesNoMailboxAndANewOwnerCreatesIt) {
  ZLocalMail sender(ZLocalMail::kDriverMailSize), owner;
  ChildProcess peer(PeerPath(), {"mailbox", "NORVI_DriverMail", "10240"});
  ASSERT_TRUE(WaitUntil([] { return ZLocalMail::IsMailExist("NORVI_DriverMail"); }));
  // The sender keeps the peer's section open from here on.
  EXPECT_EQ(sender.SendMail("NORVI_DriverMail", "before", 666), kMailSuccess);
  peer.Kill(SIGKILL);
  ASSERT_TRUE(peer.WaitExit(10000).has_value());
  EXPECT_FALSE(ZLocalMail::IsMailExist("NORVI_DriverMail"));

  EXPECT_EQ(sender.SendMail("NORVI_DriverMail", "lost", 666), kMailNotExist);
  ASSERT_EQ(owner.CreateMail("NORVI_DriverMail", nullptr, ZLocalMail::kDriverMailSize), kMailSuccess);
  EXPECT_EQ(sender.SendMail("NORVI_DriverMail", "found", 666), kMailSuccess);
  int32_t value = 0;
  ZBuffer bytes;
  ASSERT_EQ(owner.RecvMail(value, bytes), kMailSuccess);
  EXPECT_EQ(bytes.View(), "found");
}

// A peer started again after its mailbox's files were removed gets the first
// mail sent after its new mailbox appeared, though the sender still held the
// gone owner's section and sent nothing in between; sent now or queued.
TEST_F(MailProcessTest, TheFirstMailAfterAPeerStartedAnewReachesIt) {
  Collector replies;
  ZLocalMail mail(ZLocalMail::kDriverMailSize);
  ASSERT_EQ(mail.CreateMail("NORVI_CfgAppMail", &replies, ZLocalMail::kSendViewSize), kMailSuccess);
  mail.StartRecv();
  Json::Value request;
  request["SenderMailName"] = "NORVI_CfgAppMail";
  std::unique_ptr<ChildProcess> peer;
  const auto startAnew = [&] {
    if (peer) {
      peer->Kill(SIGKILL);
      ASSERT_TRUE(peer->WaitExit(10000).has_value());
      // Its mailbox's files go: the new owner makes new ones.
      const std::string kernelName = platform::mail::FormatMailName("NORVI_DriverMail");
      for (const auto& entry : std::filesystem::directory_iterator(m_Runtime.path() / platform::kSectionDir))
        if (entry.path().filename().string().rfind(kernelName, 0) == 0) std::filesystem::remove(entry.path());
    }
    peer = std::make_unique<ChildProcess>(PeerPath(), std::vector<std::string>{"mailbox", "NORVI_DriverMail", "10240"});
    ASSERT_TRUE(WaitUntil([] { return ZLocalMail::IsMailExist("NORVI_DriverMail"); }));
  };
  ASSERT_NO_FATAL_FAILURE(startAnew());
  request["cmd"] = 1;
  ASSERT_EQ(mail.SendMail("NORVI_DriverMail", json::ToStyled(request), platform::mail::kJsonMailValue), kMailSuccess);
  ASSERT_TRUE(replies.WaitCount(1));

  ASSERT_NO_FATAL_FAILURE(startAnew());
  request["cmd"] = 2;
  EXPECT_EQ(mail.SendMail("NORVI_DriverMail", json::ToStyled(request), platform::mail::kJsonMailValue), kMailSuccess);
  ASSERT_TRUE(replies.WaitCount(2));

  ASSERT_NO_FATAL_FAILURE(startAnew());
  request["cmd"] = 3;
  mail.PostJsonMail("NORVI_DriverMail", request);
  ASSERT_TRUE(replies.WaitCount(3));
  Json::Value last;
  ASSERT_TRUE(json::Parse(replies.Mails().back().second, last));
  EXPECT_EQ(json::GetInt(last, "cmd", -9), 3);
}

TEST_F(MailProcessTest, TheInstanceMutexIsHeldAcrossProcessesUntilTheHolderDies) {
  const auto firstFile = m_Temp.path() / "first";
  const auto secondFile = m_Temp.path() / "second";
  ChildProcess first(PeerPath(), {"mutex", "PelkarPenhostApp", firstFile.string()});
  ASSERT_TRUE(WaitUntil([&] { return ReadText(firstFile) == "held"; }));

  ChildProcess second(PeerPath(), {"mutex", "PelkarPenhostApp", secondFile.string()});
  ASSERT_TRUE(WaitUntil([&] { return !ReadText(secondFile).empty(); }));
  EXPECT_EQ(ReadText(secondFile), "refused");
  ZMutexObj mine;
  EXPECT_FALSE(mine.Create("PelkarPenhostApp", true));

  first.Kill(SIGKILL);
  ASSERT_TRUE(first.WaitExit(10000).has_value());
  EXPECT_TRUE(mine.Create("PelkarPenhostApp", true));
}

}  // namespace
}  // namespace foundation
