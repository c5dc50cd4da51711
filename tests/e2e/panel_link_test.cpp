// Penpanel's driver link (panel-link-probe: the device proxy without a window)
// with the real penhost it starts and watches, and tablet-sim as the tablet.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <json/value.h>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::WaitUntil;

// The limit of each single wait, not of a whole test.
constexpr int kLimitMs = 20000;
constexpr const char* kModel = "NORVI_DEV07";
constexpr const char* kServerMail = "NORVI_ServerMail";
constexpr int kCmdUsageRecord = 761317;

// Reads the whole file on each call, as the waits poll files that other processes are still
// writing. A line cut off in the middle fails to parse and is skipped until a later call finds it
// complete.
std::vector<Json::Value> JsonLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Json::Value> out;
  for (std::string line; std::getline(in, line);) {
    Json::Value v;
    if (foundation::json::Parse(line, v) && v.isObject()) out.push_back(v);
  }
  return out;
}

// Holds one simulated tablet host, one probe and the folders they work in. Tests plug the tablet
// through m_Sim, command the probe through its stdin, and judge the outcome by three files: the
// probe's output, the simulation's injected events and Penhost's log.
class PanelLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSimDesktop(m_SimDir);
    fs::create_directories(m_Home);
    m_Sim = std::make_unique<testing_support::TabletSimProcess>(m_SimDir);
    ASSERT_TRUE(m_Sim->Started());
  }
  // Also runs after a failed ASSERT, so the probe may still be up. Penhost is not a child of this
  // process and has to be looked for and killed by pid.
  void TearDown() override {
    if (m_Probe && m_Probe->Running()) Quit();
    for (uint32_t pid : PenhostPids()) (void)platform::KillProcess(pid);
  }

  void StartProbe() {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    m_Probe = std::make_unique<testing_support::ChildProcess>(
        m_Programs.Program("panel-link-probe"), std::vector<std::string>{},
        std::vector<std::string>{"PENSUITE_SIM_DIR=" + m_SimDir.string(), "XDG_DATA_HOME=" + m_Home.string()},
        m_Out, fds[0]);
    ::close(fds[0]);
    // The write end stays open until Quit, because the probe takes the end of its stdin as "quit".
    m_Input = fds[1];
    ASSERT_TRUE(m_Probe->Started());
  }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(m_Input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // An ASSERT that fails inside Send leaves only Send, so the pipe is still closed and the exit
  // still waited for.
  void Quit() {
    Send("quit");
    ::close(m_Input);
    EXPECT_EQ(m_Probe->WaitExit(kLimitMs), 0);
  }
  // The bus messages of that name the probe saw so far.
  std::vector<Json::Value> Bus(const std::string& name) const {
    std::vector<Json::Value> out;
    for (const Json::Value& v : JsonLines(m_Out))
      if (v["bus"].asString() == name) out.push_back(v);
    return out;
  }
  // `count` covers everything since the probe started, not since the call: to wait for a second
  // "DevConnected", ask for 2.
  bool WaitBus(const std::string& name, size_t count = 1) const {
    return WaitUntil([&] { return Bus(name).size() >= count; }, kLimitMs);
  }
  // Penhost processes started from our program folder.
  std::vector<uint32_t> PenhostPids() const {
    std::vector<uint32_t> pids;
    std::error_code ec;
    for (const platform::ProcessEntry& p : platform::ListProcesses()) {
      const std::string image = platform::GetProcessImagePath(p.pid);
      // Compares the files themselves, not the spelling of their paths, so a penhost from another
      // folder is never matched. With `ec`, a path that cannot be looked up counts as no match
      // instead of throwing.
      if (!image.empty() && fs::equivalent(image, m_Programs.Program("penhost"), ec)) pids.push_back(p.pid);
    }
    return pids;
  }
  // Key events from index `from` on, with decimal codes: Ctrl+A reads "17d 65d 65u 17u ". `from`
  // counts key events alone, unlike that of InputText, which counts mouse events too.
  std::string Keys(size_t from) const {
    std::string seq;
    const std::vector<Json::Value> keys = Injected(m_SimDir, "key");
    for (size_t i = from; i < keys.size(); ++i)
      seq += std::to_string(keys[i]["vk"].asInt()) + ((keys[i]["flags"].asUInt() & 0x2) ? "u " : "d ");
    return seq;
  }
  std::string Output() const {
    std::ifstream in(m_Out);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Declared first, so it is in place before any process starts and goes after the members that
  // run them.
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const fs::path m_SimDir = m_Dir.path() / "sim";
  const fs::path m_Home = m_Dir.path() / "home";
  const fs::path m_Out = m_Dir.path() / "probe.out";
  ProgramFolder m_Programs{{"penhost", "panel-link-probe"}};
  std::unique_ptr<testing_support::TabletSimProcess> m_Sim;
  std::unique_ptr<testing_support::ChildProcess> m_Probe;
  int m_Input = -1;
};

// Started, greeted, told of the tablet, restarted after SIGKILL, and stopped
// with the application: command 21 makes it send its usage records first.
TEST_F(PanelLinkTest, PenhostIsStartedWatchedRestartedAndStopped) {
  // Owns the server's mailbox, so that the usage record sent at the stop ends up in a file the
  // test can read.
  testing_support::ChildProcess server(testing_support::BinPath("mail-peer"), {"--own", kServerMail, "--stay"}, {},
                                       m_Dir.path() / "server.out");
  ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kServerMail); }));
  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kModel));
  StartProbe();
  ASSERT_TRUE(WaitBus("DriverHasOpen")) << Output();
  ASSERT_TRUE(WaitBus("NewDevConnected")) << Output() << m_Programs.DriverLog();
  ASSERT_TRUE(WaitBus("DevConnected")) << Output();
  // The same identifier has to come back in the removal message below.
  const std::string uuid = Bus("DevConnected")[0]["param"].asString();
  EXPECT_EQ(Bus("NewDevConnected")[0]["param"].asString(), uuid);
  EXPECT_EQ(uuid.substr(uuid.size() - 6), "_DEV07") << uuid;
  // Penhost was started detached with one Json= argument.
  const std::vector<uint32_t> first = PenhostPids();
  ASSERT_EQ(first.size(), 1u);
  const std::string log = m_Programs.DriverLog();
  EXPECT_NE(log.find("cmd:"), std::string::npos);
  EXPECT_NE(log.find("Json="), std::string::npos) << log;
  EXPECT_NE(log.find("JsonEnd"), std::string::npos) << log;

  ASSERT_TRUE(m_Sim->Command("unplug t1"));
  ASSERT_TRUE(WaitBus("DevRemoved")) << Output();
  ASSERT_TRUE(WaitBus("DevDisConnected")) << Output();
  EXPECT_EQ(Bus("DevRemoved")[0]["param"]["UUID"].asString(), uuid);
  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kModel));
  // The first "DevConnected" is still in the output, so waiting for one would return at once.
  ASSERT_TRUE(WaitBus("DevConnected", 2)) << Output();

  ASSERT_TRUE(platform::KillProcess(first[0]));
  // The second greeting shows that the new instance is up; only then is its pid looked up.
  ASSERT_TRUE(WaitBus("DriverHasOpen", 2)) << Output();
  const std::vector<uint32_t> second = PenhostPids();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0], first[0]);
  // The new instance reads the tablet; one key press gives it a usage record to send at the stop.
  ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "pointer", kLimitMs, Injected(m_SimDir, "pointer").size()));
  // Taken after the pen is known to work, so Keys shows only what the press below adds.
  const size_t keys = Injected(m_SimDir, "key").size();
  ASSERT_TRUE(m_Sim->Command("keys t1 0x1"));
  // The mask holds the keys that are down: 0x1 presses key 0, and 0x0 lets it go.
  ASSERT_TRUE(m_Sim->Command("keys t1 0x0"));
  // 69 is the code of E; waiting for its release means the whole press has been injected.
  ASSERT_TRUE(WaitUntil([&] { return Keys(keys).find("69u") != std::string::npos; }, kLimitMs)) << Keys(keys);

  // Counted before Quit, as the record is sent during the stop and would otherwise already be in
  // the count.
  const size_t records = JsonLines(m_Dir.path() / "server.out").size();
  Quit();
  // The probe's exit does not prove that Penhost has ended, so that is waited for on its own.
  ASSERT_TRUE(WaitUntil([&] { return PenhostPids().empty(); }, kLimitMs)) << m_Programs.DriverLog();
  ASSERT_TRUE(WaitUntil([&] { return JsonLines(m_Dir.path() / "server.out").size() > records; }, kLimitMs))
      << records << m_Programs.DriverLog();
  // mail-peer keeps each mail under "json" in its line; the newest line is the one that came with
  // the stop.
  const Json::Value last = JsonLines(m_Dir.path() / "server.out").back()["json"];
  EXPECT_EQ(last["cmd"].asInt(), kCmdUsageRecord);
  EXPECT_FALSE(last["data"]["Record"].isMember("DisconnectTime")) << last.toStyledString();
}

// A page's key change is saved, reaches the real Penhost as command 4, and the
// next press of the express key on the tablet types the new shortcut.
TEST_F(PanelLinkTest, KeyFunctionChangedOnAPageReachesThePen) {
  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kModel));
  StartProbe();
  ASSERT_TRUE(WaitBus("DevConnected")) << Output();
  ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "pointer", kLimitMs)) << m_Programs.DriverLog();
  // The shipped default: express key 0 types E.
  ASSERT_TRUE(m_Sim->Command("keys t1 0x1"));
  ASSERT_TRUE(m_Sim->Command("keys t1 0x0"));
  // Also makes sure the old shortcut is fully typed before the count below is taken, so its
  // release cannot turn up among the new keys.
  ASSERT_TRUE(WaitUntil([&] { return Keys(0).find("69u") != std::string::npos; }, kLimitMs)) << Keys(0);

  const size_t before = Injected(m_SimDir, "key").size();
  // Mask 1 with code 65 stands for Ctrl+A, which the end of the test looks for as 17 and 65.
  Send("key HKey0 1 65");
  // This line has no "bus" member, so Bus cannot find it and the raw output is searched.
  ASSERT_TRUE(WaitUntil([&] { return Output().find(R"("saved":true)") != std::string::npos; }, kLimitMs));
  const Json::Value file = [&] {
    std::ifstream in(m_Home / "NORVI" / "data" / "EKeySetting.dt", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // The file may end in a zero byte, which is not part of the JSON and is cut off before
    // parsing.
    if (!text.empty() && text.back() == '\0') text.pop_back();
    Json::Value v;
    foundation::json::Parse(text, v);
    return v;
  }();
  EXPECT_EQ(file[kModel]["KeyGroup"]["0"]["HKeys"]["key0"]["Keys"][0].asInt(), 65) << file.toStyledString();
  // Penhost reloads on command 4; a press may race it, so press until the new keys come.
  ASSERT_TRUE(WaitUntil(
      [&] {
        // Looks before it presses, so pressing ends once the new key is seen. Presses made before
        // the reload may still type E, which is why the sequence can start with the old key.
        if (Keys(before).find("65u") != std::string::npos) return true;
        m_Sim->Command("keys t1 0x1");
        m_Sim->Command("keys t1 0x0");
        return false;
      },
      kLimitMs))
      << Keys(before);
  const std::string seq = Keys(before);
  // Searches backwards from the first press of A for a press of Ctrl. In "69d 69u 17d 65d 65u 17u
  // " A is at 12 and Ctrl at 8, so it passes; a Ctrl pressed only after A would not be found.
  const size_t ctrl = seq.rfind("17d", seq.find("65d"));
  EXPECT_NE(ctrl, std::string::npos) << seq;
}

}  // namespace
}  // namespace e2e
