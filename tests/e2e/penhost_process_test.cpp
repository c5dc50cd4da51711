// The real penhost binary with mail-peer playing Penpanel's mailbox.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "foundation/local_mail.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

using testing_support::ChildProcess;
using testing_support::WaitUntil;

constexpr const char* kPenpanelMail = "NORVI_CfgAppMail";
constexpr const char* kPenhostMail = "NORVI_DriverMail";

class PenhostProcessTest : public ::testing::Test {
 protected:
  // mail-peer owns Penpanel's mailbox and takes mail lines on its stdin.
  void StartPenpanelStandIn() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    m_PeerInput = fds[1];
    m_Peer = std::make_unique<ChildProcess>(testing_support::BinPath("mail-peer"),
                                            std::vector<std::string>{"--own", kPenpanelMail, "--stay"},
                                            std::vector<std::string>{}, m_Dir.path() / "peer.out", fds[0]);
    close(fds[0]);
    ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenpanelMail); }));
  }
  void SendToPenhost(const std::string& json) {
    std::string line = std::string(kPenhostMail) + " " + json + "\n";
    ASSERT_EQ(write(m_PeerInput, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  std::unique_ptr<ChildProcess> StartPenhost() {
    auto p = std::make_unique<ChildProcess>(m_Programs.Program("penhost"),
                                            std::vector<std::string>{R"({"Brand":"NORVI"})"});
    EXPECT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }));
    return p;
  }
  void TearDown() override {
    if (m_PeerInput >= 0) close(m_PeerInput);
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  ProgramFolder m_Programs{{"penhost"}};
  std::unique_ptr<ChildProcess> m_Peer;
  int m_PeerInput = -1;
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
  m_Peer->Kill(SIGKILL);
  m_Peer->WaitExit(5000);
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
  EXPECT_EQ(m_Programs.DriverLog().find("Exit process"), std::string::npos);
  // Its mailbox went with the process, and a new Penhost can start at once.
  EXPECT_FALSE(foundation::ZLocalMail::IsMailExist(kPenhostMail));
  auto again = StartPenhost();
  EXPECT_TRUE(again->Running());
}

}  // namespace
}  // namespace e2e
