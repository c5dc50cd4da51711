// The real penhost binary with mail-peer playing Penpanel's mailbox.

#include <gtest/gtest.h>

#include <csignal>

#include "foundation/local_mail.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

using testing_support::ChildProcess;
using testing_support::WaitUntil;

class PenhostProcessTest : public ::testing::Test {
 protected:
  // mail-peer owns Penpanel's mailbox and takes mail lines on its stdin.
  void StartPenpanelStandIn() {
    m_Peer = std::make_unique<MailPeerProcess>(kPenpanelMail, m_Dir.path() / "peer.out");
    ASSERT_TRUE(m_Peer->Started());
  }
  void SendToPenhost(const std::string& json) { ASSERT_TRUE(m_Peer->Send(kPenhostMail, json)); }
  // Returns once Penhost's mailbox exists, so mail sent next has a receiver. A timeout is only an
  // EXPECT failure, and the process is still returned. The wait can't tell whose mailbox it sees:
  // one left by another instance would satisfy it at once.
  std::unique_ptr<ChildProcess> StartPenhost() {
    auto p = std::make_unique<ChildProcess>(m_Programs.Program("penhost"),
                                            std::vector<std::string>{R"({"Brand":"NORVI"})"});
    EXPECT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kPenhostStartLimitMs));
    return p;
  }

  // Declared first, so it is set up before the other members and outlives them: m_Peer is
  // destroyed first, while its output folder m_Dir still exists.
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  ProgramFolder m_Programs{{"penhost"}};
  std::unique_ptr<MailPeerProcess> m_Peer;
};

TEST_F(PenhostProcessTest, WithoutPenpanelItEndsAtTheFirstTick) {
  ChildProcess penhost(m_Programs.Program("penhost"), {});
  auto code = penhost.WaitExit(15000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  const std::string log = m_Programs.DriverLog();
  EXPECT_NE(log.find("GetCfgWnd faile!"), std::string::npos) << log;
  EXPECT_NE(log.find("Exit process"), std::string::npos);
  EXPECT_FALSE(foundation::ZLocalMail::IsMailExist(kPenhostMail));
}

TEST_F(PenhostProcessTest, RunsOnceAndASecondInstanceLeavesTheFirstAlone) {
  StartPenpanelStandIn();
  auto first = StartPenhost();
  // Started directly, because StartPenhost's wait would be met by the first instance's mailbox and
  // prove nothing about this one.
  ChildProcess second(m_Programs.Program("penhost"), {});
  auto code = second.WaitExit(10000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_NE(m_Programs.DriverLog().find("创建名字对象失败"), std::string::npos);
  EXPECT_TRUE(first->Running());
  EXPECT_TRUE(foundation::ZLocalMail::IsMailExist(kPenhostMail));

  // Commands reach the dispatcher; the stop command ends it through the normal teardown.
  SendToPenhost(R"({"cmd":3,"param":{"UUID":"x"}})");
  SendToPenhost(R"({"cmd":21})");
  // The log is read only after the exit, when both commands and the teardown have left their
  // lines.
  code = first->WaitExit(10000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  const std::string log = m_Programs.DriverLog();
  EXPECT_NE(log.find("Driver recv JSReq:"), std::string::npos);
  EXPECT_NE(log.find("\"UUID\""), std::string::npos);
  EXPECT_NE(log.find("Exit process"), std::string::npos);
  EXPECT_NE(log.find("cmd:"), std::string::npos);
  EXPECT_NE(log.find("cmd:" + m_Programs.Program("penhost").string()), std::string::npos);
  EXPECT_NE(log.find("Brand"), std::string::npos);  // the command line is only logged
}

TEST_F(PenhostProcessTest, EndsWhenPenpanelsMailboxDisappears) {
  StartPenpanelStandIn();
  auto penhost = StartPenhost();
  // SIGKILL leaves the peer no chance to close its mailbox itself, so Penhost has to notice that
  // the owner died.
  m_Peer->child().Kill(SIGKILL);
  m_Peer->child().WaitExit(5000);
  auto code = penhost->WaitExit(15000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_NE(m_Programs.DriverLog().find("GetCfgWnd faile!"), std::string::npos);
}

TEST_F(PenhostProcessTest, CommandFiveEndsAtOnceWithoutTeardown) {
  StartPenpanelStandIn();
  auto penhost = StartPenhost();
  SendToPenhost(R"({"cmd":5})");
  auto code = penhost->WaitExit(10000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  // Command 21 also exits with 0; the absent teardown line is what tells the two endings apart.
  EXPECT_EQ(m_Programs.DriverLog().find("Exit process"), std::string::npos);
  // Its mailbox went with the process, and a new Penhost can start at once.
  EXPECT_FALSE(foundation::ZLocalMail::IsMailExist(kPenhostMail));
  // The check above matters here: with the old mailbox gone, the wait can only be met by the new
  // process.
  auto again = StartPenhost();
  EXPECT_TRUE(again->Running());
}

}  // namespace
}  // namespace e2e
