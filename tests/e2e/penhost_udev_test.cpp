// The real penhost with its real Linux device backend (no simulated world)
// on a tablet mocked by umockdev: penhost runs under umockdev's preload as a
// child of this test, which owns the testbed, so the tablet's udev tree,
// hidraw node and udev notices reach it as they would on a desktop.

#include <gtest/gtest.h>
#include <umockdev.h>

#include <memory>
#include <string>

#include "foundation/local_mail.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/umockdev/mock_tablet.h"

namespace e2e {
namespace {

using testing_support::ChildProcess;
using testing_support::WaitUntil;

// The HID data collection of the mocked tablet, as penhost names it.
constexpr const char* kFoundLine = "find a device,HIDPath=\\\\?\\hid#vid_256c&pid_006d&mi_00&col01#";

class PenhostUdev : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "not under umockdev's preload";
    m_Peer = std::make_unique<MailPeerProcess>(kPenpanelMail, m_Dir.path() / "peer.out");
    ASSERT_TRUE(m_Peer->Started());
  }
  void TearDown() override {
    if (m_Penhost && m_Penhost->Running()) {
      m_Peer->Send(kPenhostMail, R"({"cmd":21})");
      m_Penhost->WaitExit(10000);
    }
  }
  void StartPenhost() {
    // No PENSUITE_SIM_DIR: the Linux backends.
    m_Penhost = std::make_unique<ChildProcess>(m_Programs.Program("penhost"),
                                               std::vector<std::string>{R"({"Brand":"NORVI"})"});
    ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kPenhostStartLimitMs));
  }
  bool WaitForLog(const std::string& text) {
    return WaitUntil([&] { return m_Programs.DriverLog().find(text) != std::string::npos; }, 20000);
  }

  testing_support::MockTablet m_Tablet;
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  ProgramFolder m_Programs{{"penhost"}};
  std::unique_ptr<MailPeerProcess> m_Peer;
  std::unique_ptr<ChildProcess> m_Penhost;
};

TEST_F(PenhostUdev, FindsAPluggedTablet) {
  m_Tablet.Plug(false);
  StartPenhost();
  EXPECT_TRUE(WaitForLog(kFoundLine)) << m_Programs.DriverLog();
  EXPECT_TRUE(WaitForLog("keyboard and mouse output: ")) << "the output choice is logged";
}

TEST_F(PenhostUdev, FindsATabletPluggedInLater) {
  StartPenhost();
  m_Tablet.Plug(true);
  EXPECT_TRUE(WaitForLog(kFoundLine)) << m_Programs.DriverLog();
}

}  // namespace
}  // namespace e2e
