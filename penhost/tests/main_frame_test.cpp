// The main window in-process: its own mailbox fed by a real sender, the
// 2-second timer on the manual clock, a stand-in monitor window receiving the
// command echo, and a recording in place of the subsystems above it.

#include "penhost/main_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <set>

#include "foundation/app_cfg.h"
#include "foundation/cmd_msg.h"
#include "foundation/json_helpers.h"
#include "foundation/log_file.h"
#include "platform/core/clock.h"
#include "platform/core/file_io.h"
#include "platform/window/endpoint.h"
#include "tests/support/copy_data_window.h"
#include "tests/support/temp_dir.h"
#include "penhost/tests/quiet_driver_seams.h"

namespace penhost {
namespace {

using namespace std::chrono_literals;
using testing_support::WaitUntil;

class RecordingSeams : public penhost_test::QuietDriverSeams {
 public:
  bool RunDriverCmd(int cmd, const Json::Value& request) override {
    std::lock_guard guard(m_Lock);
    m_Cmds.push_back(cmd);
    return true;
  }
  int64_t OnWintabCopyData(const platform::CopyData& data) override {
    ++wintabRequests;
    return 77;
  }
  void OnPeriodicScans() override { ++ticks; }
  void SendAllUsageRecords() override { ++usageSends; }
  void StopUserWorkers() override { ++workerStops; }
  std::vector<int> Cmds() {
    std::lock_guard guard(m_Lock);
    return m_Cmds;
  }

  std::atomic<int> wintabRequests{0}, usageSends{0}, workerStops{0}, ticks{0};

 private:
  std::mutex m_Lock;
  std::vector<int> m_Cmds;
};

class CmdRecorder : public foundation::ICmdMsgHandler {
 public:
  ~CmdRecorder() override { Unregister(this); }
  void OnCmdMsg(const std::string& cmd, const Json::Value&) override {
    std::lock_guard guard(m_Lock);
    m_Cmds.push_back(cmd);
  }
  size_t Count(const std::string& cmd) {
    std::lock_guard guard(m_Lock);
    return static_cast<size_t>(std::count(m_Cmds.begin(), m_Cmds.end(), cmd));
  }

 private:
  std::mutex m_Lock;
  std::vector<std::string> m_Cmds;
};

// The process log goes to one file for the whole test program.
std::string LogText() {
  static testing_support::TempDir* dir = new testing_support::TempDir;
  static bool opened = foundation::LogFile().Open(dir->path() / "penhost.txt", false, true);
  EXPECT_TRUE(opened);
  return platform::ReadWholeFile(foundation::LogFile().FilePath()).value_or("");
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogText();
    // Penpanel's mailbox is there, so the frame stays up.
    ASSERT_EQ(m_Penpanel->CreateMail(foundation::kDefaultCfgAppMail, nullptr, 1048576), foundation::kMailSuccess);
  }
  void TearDown() override {
    if (m_Frame.valid()) {
      platform::PostMessage(m_Hwnd, platform::WM_CLOSE, 0, 0);
      m_Frame.wait();
    }
    platform::InstallClock(std::make_shared<platform::SystemClock>());
  }

  // Runs the main window and its message loop on a thread of its own.
  void StartFrame() {
    std::promise<platform::WindowHandle> created;
    auto hwnd = created.get_future();
    m_Frame = std::async(std::launch::async, [&, done = std::move(created)]() mutable {
      ZMainFrame frame(m_Mail, m_Seams);
      bool ok = frame.Create();
      done.set_value(frame.GetHwnd());
      if (!ok) return uint64_t{0};
      uint64_t result = frame.ShowModal();
      m_Mail.StopRecv();
      return result;
    });
    m_Hwnd = hwnd.get();
    ASSERT_NE(m_Hwnd, 0u);
  }

  // Sends one mail now; a slot the reader has not emptied yet is tried again.
  void Send(const std::string& text, int32_t value = 666) {
    foundation::ZLocalMail sender(10240);
    std::string result;
    ASSERT_TRUE(WaitUntil([&] {
      result = sender.SendMail(foundation::kDefaultDriverMail, text, value);
      return result != foundation::kMailFull;
    }));
    ASSERT_EQ(result, foundation::kMailSuccess);
  }

  bool FrameEnded(int ms = 5000) { return m_Frame.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready; }

  testing_support::ScopedRuntimeDir m_Runtime;
  std::unique_ptr<foundation::ZLocalMail> m_Penpanel = std::make_unique<foundation::ZLocalMail>();
  foundation::ZLocalMail m_Mail;
  RecordingSeams m_Seams;
  std::future<uint64_t> m_Frame;
  platform::WindowHandle m_Hwnd = 0;
};

TEST_F(MainFrameTest, IsFoundByItsPropertyAndRoutesCopiedDataByParam) {
  StartFrame();
  EXPECT_EQ(platform::FindWindowByProp(foundation::kPropPenhostAppWnd, foundation::kSuiteMarker), m_Hwnd);
  const uint8_t request[4] = {1, 2, 3, 4};
  EXPECT_EQ(platform::SendCopyData(m_Hwnd, 7, 0, request, 5000), 0);
  EXPECT_EQ(m_Seams.wintabRequests, 0);
  EXPECT_EQ(platform::SendCopyData(m_Hwnd, 32, 0, request, 5000), 77);
  EXPECT_EQ(m_Seams.wintabRequests, 1);
}

TEST_F(MainFrameTest, CommandsAreLoggedEchoedAndDispatched) {
  testing_support::MonitorWindow monitor;
  StartFrame();

  Send(R"({"cmd":3,"param":{"UUID":"dev"},"SenderMailName":"NORVI_CfgAppMail"})");
  Send(R"({"cmd":2,"param":{"Brand":"NORVI"}})");
  Send(R"({"param":{}})");                  // no cmd: command 0
  Send(R"({"cmd":"three"})");               // not a number: no handler
  Send(R"({"cmd":43})");                    // a number the subsystems do not answer
  Send(R"({"cmd":4})", 667);                // not a JSON mail
  Send(R"({"cmd":4)");                      // not JSON
  Send(R"({"cmd":9})");                     // the last one, to know the others were read

  ASSERT_TRUE(WaitUntil([&] { return m_Seams.Cmds().size() == 5; }));
  EXPECT_EQ(m_Seams.Cmds(), (std::vector<int>{3, 2, 0, 43, 9}));

  Json::Value three;
  ASSERT_TRUE(foundation::json::Parse(R"({"cmd":3,"param":{"UUID":"dev"},"SenderMailName":"NORVI_CfgAppMail"})", three));
  const std::string echo3 = "Driver recv JSReq:" + foundation::json::ToStyled(three);
  Json::Value noCmd;
  noCmd["param"] = Json::Value(Json::objectValue);
  ASSERT_TRUE(WaitUntil([&] { return monitor.Texts().size() == 11; }));
  const std::vector<std::string> texts = monitor.Texts();
  EXPECT_EQ(texts[0], echo3);
  EXPECT_EQ(texts[1], "Driver Do CMD:3  finish");
  EXPECT_EQ(texts[2], "Driver Do CMD:2  finish");  // the keep-alive is neither logged nor echoed
  EXPECT_EQ(texts[3], "Driver recv JSReq:" + foundation::json::ToStyled(noCmd));
  EXPECT_EQ(texts[4], "Driver Do CMD:0  finish");
  EXPECT_EQ(texts[6], "Driver Do CMD:-1  finish");
  EXPECT_EQ(texts[8], "Driver Do CMD:43  finish");
  EXPECT_EQ(texts[10], "Driver Do CMD:9  finish");

  const std::string log = LogText();
  EXPECT_NE(log.find(echo3 + "\r\n"), std::string::npos);
  EXPECT_EQ(log.find("\"Brand\""), std::string::npos);
  EXPECT_EQ(log.find("Driver Do CMD"), std::string::npos);  // the finish line is never logged
}

TEST_F(MainFrameTest, TimerTellsResumeAndEndsWhenPenpanelIsGone) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::InstallClock(clock);
  CmdRecorder recorder;
  StartFrame();

  // One timer tick, waited for until the frame has handled it.
  auto tick = [&](std::chrono::seconds wallJump) {
    const int before = m_Seams.ticks;
    clock->SetNow(clock->Now() + wallJump);
    clock->Advance(2000ms);
    return WaitUntil([&] { return m_Seams.ticks == before + 1; });
  };
  auto resumes = [&] { return recorder.Count("APM_ResumeAutomatic"); };

  ASSERT_TRUE(tick(0s));   // the first tick only remembers the time
  ASSERT_TRUE(tick(0s));
  ASSERT_TRUE(tick(8s));   // 10 seconds since the last tick
  ASSERT_TRUE(tick(-30s)); // the clock went back
  EXPECT_EQ(resumes(), 0u);
  ASSERT_TRUE(tick(9s));   // 11 seconds: a resume
  ASSERT_TRUE(WaitUntil([&] { return resumes() == 1; }));
  ASSERT_TRUE(tick(0s));
  ASSERT_TRUE(tick(0s));
  EXPECT_EQ(resumes(), 1u);
  EXPECT_FALSE(FrameEnded(0));

  m_Penpanel.reset();  // Penpanel ended: its mailbox is gone
  // The tick still running may already see it gone; otherwise the next one does.
  clock->Advance(2000ms);
  ASSERT_TRUE(FrameEnded());
  EXPECT_NE(LogText().find("GetCfgWnd faile!\r\n"), std::string::npos);
}

TEST_F(MainFrameTest, StopCommandSendsRecordsStopsWorkersAndCloses) {
  StartFrame();
  Send(R"({"cmd":21})");
  ASSERT_TRUE(FrameEnded());
  EXPECT_EQ(m_Seams.usageSends, 1);
  EXPECT_EQ(m_Seams.workerStops, 1);
  EXPECT_TRUE(m_Seams.Cmds().empty());
}

}  // namespace
}  // namespace penhost
