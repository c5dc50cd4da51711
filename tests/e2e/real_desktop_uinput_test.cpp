// The real penhost and penpanel on the real desktop backends (no simulated
// world), on a private X server, with a private home and a system root of
// the test's own: the tablet input service is uinput (a writable stand-in for
// /dev/uinput makes it run, one that does not open for writing not), the
// virtual HID device is the suite's udev rule with uinput usable, and
// Penpanel's environment check starts Pencheck's silent repair when a piece
// is missing; for a system install started by another user, through pkexec.
// Where this machine has a usable /dev/uinput, the virtual pen is created on
// it for real.

#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <csignal>
#include <optional>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/sys_helpers.h"
#include "platform/core/system_root.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/stand_in.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

constexpr int kLimitMs = 30000;
constexpr int kReplyVimulti = 277;
constexpr const char* kConnectFailed = "VMInterface::Connect()";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The uinput node below the root: a writable stand-in, or one that does not
// open for writing (a folder: not even the superuser writes to it).
enum class Node { kNone, kWritable, kUnwritable };

bool RealUinputUsable() {
  const int fd = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

class RealDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    m_X = std::make_unique<XSession>(m_Dir.path() / "xvfb.log");
    ASSERT_TRUE(m_X->Ready());
    fs::create_directories(m_Home);
    fs::create_directories(m_Root);
    // Children inherit these (an inherited entry would win over an added one).
    for (const auto& [name, value] : Env())
      m_Env.push_back(std::make_unique<testing_support::ScopedEnv>(name, value));
  }
  void TearDown() override { m_Env.clear(); }

  void MakeUinput(Node node) {
    const fs::path path = m_Root / "dev/uinput";
    fs::create_directories(path.parent_path());
    if (node == Node::kWritable) std::ofstream(path) << "";
    if (node == Node::kUnwritable) fs::create_directory(path);
  }

  // No PENSUITE_SIM_DIR: the real backends, below the system root.
  std::vector<std::pair<std::string, std::optional<std::string>>> Env() const {
    return {{"PENSUITE_SIM_DIR", std::nullopt},
            {platform::kSystemRootVariable, m_Root.string()},
            {"HOME", m_Home.string()},
            {"XDG_DATA_HOME", (m_Home / ".local/share").string()},
            {"XDG_CONFIG_HOME", (m_Home / ".config").string()},
            {"XDG_STATE_HOME", (m_Home / ".local/state").string()},
            {"DISPLAY", m_X->Name()},
            {"QT_QPA_PLATFORM", "xcb"}};
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const fs::path m_Home = m_Dir.path() / "home";
  const fs::path m_Root = m_Dir.path() / "root";
  std::unique_ptr<XSession> m_X;
  std::vector<std::unique_ptr<testing_support::ScopedEnv>> m_Env;
};

class PenhostOnTheRealDesktop : public RealDesktop {
 protected:
  void SetUp() override {
    RealDesktop::SetUp();
    if (HasFatalFailure()) return;
    m_Peer = std::make_unique<MailPeerProcess>(kPenpanelMail, m_Dir.path() / "peer.out");
    ASSERT_TRUE(m_Peer->Started());
  }
  void TearDown() override {
    if (m_Penhost && m_Penhost->Running()) {
      m_Peer->Send(kPenhostMail, R"({"cmd":21})");
      m_Penhost->WaitExit(10000);
    }
    RealDesktop::TearDown();
  }

  // `real`: on the real system, not below the test's root.
  void StartPenhost(bool real = false) {
    std::optional<testing_support::ScopedEnv> system;
    if (real) system.emplace(platform::kSystemRootVariable, std::nullopt);
    m_Penhost = std::make_unique<ChildProcess>(m_Programs.Program("penhost"),
                                               std::vector<std::string>{R"({"Brand":"NORVI"})"},
                                               std::vector<std::string>{}, m_Dir.path() / "penhost.out");
    ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kLimitMs));
  }
  void StopPenhost() {
    m_Peer->Send(kPenhostMail, R"({"cmd":21})");
    ASSERT_TRUE(m_Penhost->WaitExit(kLimitMs).has_value());
    ASSERT_TRUE(WaitUntil([] { return !foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kLimitMs));
  }

  // Command 42's answer: Vimulti, or -1 when none comes.
  int AskVimulti() {
    const size_t before = Answers().size();
    m_Peer->Send(kPenhostMail, std::string(R"({"cmd":42,"SenderMailName":")") + kPenpanelMail + R"(","param":{}})");
    std::vector<Json::Value> answers;
    if (!WaitUntil([&] { return (answers = Answers()).size() > before; }, kLimitMs)) return -1;
    return answers.back()["param"]["Vimulti"].asInt();
  }
  std::vector<Json::Value> Answers() const {
    std::vector<Json::Value> out;
    std::ifstream in(m_Dir.path() / "peer.out");
    for (std::string line; std::getline(in, line);) {
      Json::Value v;
      if (foundation::json::Parse(line, v) && v.isObject() && v["json"].isObject() &&
          v["json"]["cmd"].asInt() == kReplyVimulti)
        out.push_back(v["json"]);
    }
    return out;
  }

  ProgramFolder m_Programs{{"penhost"}};
  std::unique_ptr<MailPeerProcess> m_Peer;
  std::unique_ptr<ChildProcess> m_Penhost;
};

// Opens of the uinput stand-in, counted by inotify from the watch's start
// (closes are watched too: equal events in a row would be merged into one).
class OpenCounter {
 public:
  explicit OpenCounter(const fs::path& file) : m_Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_Fd >= 0) ::inotify_add_watch(m_Fd, file.c_str(), IN_OPEN | IN_CLOSE_WRITE);
  }
  ~OpenCounter() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  int Count() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(m_Fd, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++m_Opens;
    return m_Opens;
  }

 private:
  int m_Fd;
  int m_Opens = 0;
};

// The digitizer is opened at start exactly when the service runs. A plain
// file is no uinput, so it stays closed and command 42 says so; but with a
// writable node Penhost opens it for the output choice, the service, the
// digitizer itself and the pointer injection (the log is not open yet at that point,
// so the opens are what shows it).
TEST_F(PenhostOnTheRealDesktop, OpensTheVirtualPenWhenUinputIsWritable) {
  MakeUinput(Node::kWritable);
  OpenCounter opens(m_Root / "dev/uinput");
  StartPenhost();
  EXPECT_EQ(AskVimulti(), 0);
  EXPECT_GE(opens.Count(), 3) << m_Programs.DriverLog();
  EXPECT_NE(m_Programs.DriverLog().find("keyboard and mouse output: uinput"), std::string::npos);
  StopPenhost();

  // Not writable: nothing is opened, the pen goes through XTest.
  fs::remove(m_Root / "dev/uinput");
  MakeUinput(Node::kUnwritable);
  fs::remove_all(m_Programs.path() / "Log");
  StartPenhost();
  EXPECT_EQ(AskVimulti(), 0);
  EXPECT_NE(m_Programs.DriverLog().find("keyboard and mouse output: XTest"), std::string::npos)
      << m_Programs.DriverLog();
}

TEST_F(PenhostOnTheRealDesktop, CreatesTheVirtualPenOnTheRealUinput) {
  if (!RealUinputUsable()) GTEST_SKIP() << "/dev/uinput is not usable on this machine";
  StartPenhost(true);
  EXPECT_EQ(AskVimulti(), 1) << m_Programs.DriverLog();
  EXPECT_EQ(m_Programs.DriverLog().find(kConnectFailed), std::string::npos) << m_Programs.DriverLog();
}

class PenpanelOnTheRealDesktop : public RealDesktop {
 protected:
  void SetUp() override {
    RealDesktop::SetUp();
    if (HasFatalFailure()) return;
    // Pencheck's stand-in records how Penpanel starts it.
    m_Pencheck = std::make_unique<testing_support::StandIn>(m_Programs.path(), "pencheck");
    MarkNotFirstStart(0);
    // The desktop's tray, an XEmbed one (no notifier service to go to instead).
    m_Env.push_back(std::make_unique<testing_support::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", std::nullopt));
    if (::access("/usr/bin/trayer", X_OK) == 0)
      m_TrayHost = std::make_unique<ChildProcess>(
          "/usr/bin/trayer",
          std::vector<std::string>{"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                                   "--transparent", "false", "--SetDockType", "false"},
          std::vector<std::string>{}, m_Dir.path() / "trayer.log");
  }
  void TearDown() override {
    if (m_Panel) m_Panel->Kill(SIGKILL);
    m_Panel.reset();
    m_TrayHost.reset();
    std::error_code ec;
    for (const platform::ProcessEntry& p : platform::ListProcesses()) {
      const std::string image = platform::GetProcessImagePath(p.pid);
      if (!image.empty() && fs::equivalent(image, m_Programs.Program("penhost"), ec)) platform::KillProcess(p.pid);
    }
    RealDesktop::TearDown();
  }

  void MarkNotFirstStart(int skin) {
    const fs::path data = m_Home / ".local/share" / foundation::kBuiltInBrandName / "data";
    fs::create_directories(data);
    std::ofstream(data / "Setting.json") << R"({"IsFirstInstall": false, "Skin": )" << skin << "}";
  }

  // Everything the check asks for: the Wintab copies of the reference's
  // version below the Windows folder, uinput writable, the rule where a
  // package puts it.
  void MakeEnvironmentWhole() {
    const std::string version = "2.1.0.5";
    WriteLibrary(m_Programs.path() / "x64" / foundation::kWintabLibName, version);
    const fs::path windows = platform::WindowsDir(m_Root, platform::IsRunAsAdmin(), m_Home);
    WriteLibrary(windows / "lib" / foundation::kWintabLibName, version);
    WriteLibrary(windows / "lib32" / foundation::kWintabLibName, version);
    MakeUinput(Node::kWritable);
    fs::create_directories(m_Root / "usr/lib/udev/rules.d");
    std::ofstream(m_Root / "usr/lib/udev/rules.d" / foundation::kUdevRuleName) << "rule";
  }
  static void WriteLibrary(const fs::path& file, const std::string& version) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "\x7f" "ELF" << foundation::kFileVersionMarker << version << '\0'
                                          << "library";
  }

  void StartPenpanel() {
    m_Panel = std::make_unique<ChildProcess>(m_Programs.Program("penpanel"), std::vector<std::string>{},
                                             std::vector<std::string>{}, m_Dir.path() / "penpanel.out");
    ASSERT_TRUE(m_Panel->Started());
  }
  std::string PanelLog() const {
    std::string text;
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(m_Home / ".local/share" / foundation::kBuiltInBrandName / "Log", ec))
      files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) text += ReadText(f);
    return text;
  }
  std::optional<XWindowInfo> MainWindow() {
    for (const XWindowInfo& w : m_X->WindowsOf(m_Panel->pid()))
      if (w.width >= 900) return w;
    return std::nullopt;
  }

  void ExpectNoRepairAndShoot(int skin);

  ProgramFolder m_Programs{{"penpanel", "penhost"}};
  std::unique_ptr<ChildProcess> m_TrayHost;
  std::unique_ptr<testing_support::StandIn> m_Pencheck;
  std::unique_ptr<ChildProcess> m_Panel;
};

// A missing piece (here the Wintab copies) starts Pencheck's silent repair
// through the elevated start (as it is: the test's own program folder); each
// other piece in place logs nothing about it.
TEST_F(PenpanelOnTheRealDesktop, ABrokenEnvironmentStartsTheSilentRepair) {
  MakeUinput(Node::kWritable);
  fs::create_directories(m_Root / "etc/udev/rules.d");
  std::ofstream(m_Root / "etc/udev/rules.d" / foundation::kUdevRuleName) << "rule";
  StartPenpanel();
  ASSERT_TRUE(WaitUntil([&] { return !m_Pencheck->Starts().empty(); }, kLimitMs))
      << PanelLog() << ReadText(m_Dir.path() / "penpanel.out");
  EXPECT_EQ(m_Pencheck->Starts(), std::vector<std::string>{"[silent=1]"});
  const std::string log = PanelLog();
  EXPECT_NE(log.find("driver environment: "), std::string::npos) << log;
  EXPECT_NE(log.find("libwintab32.so is missing"), std::string::npos) << log;
  EXPECT_NE(log.find("[silent=1] started"), std::string::npos) << log;
}

// Everything in place: no repair, and none of the pieces is reported missing
// or not running. The main window shows in the skin's colours, its close
// button in its normal look (no tablet has connected).
void PenpanelOnTheRealDesktop::ExpectNoRepairAndShoot(int skin) {
  MakeEnvironmentWhole();
  MarkNotFirstStart(skin);
  StartPenpanel();
  ASSERT_TRUE(WaitUntil([&] { return PanelLog().find("tray icon") != std::string::npos; }, kLimitMs)) << PanelLog();
  // A second start hands over to the first, which shows its window.
  ChildProcess second(m_Programs.Program("penpanel"), {}, {}, m_Dir.path() / "second.out");
  EXPECT_EQ(second.WaitExit(kLimitMs), 0) << ReadText(m_Dir.path() / "second.out");
  std::optional<XWindowInfo> w;
  ASSERT_TRUE(WaitUntil([&] { return (w = MainWindow()).has_value(); }, kLimitMs))
      << PanelLog() << ReadText(m_Dir.path() / "penpanel.out");
  const fs::path png = ScreensDir() / ("penpanel_real_desktop_skin" + std::to_string(skin) + ".png");
  EXPECT_TRUE(WaitUntil(
      [&] { return m_X->Screenshot(*w, png) && Painted(QImage(QString::fromStdString(png.string()))); }, kLimitMs));
  const std::string log = PanelLog();
  EXPECT_EQ(log.find("driver environment"), std::string::npos) << log;
  for (const char* bad : {"not running", "Not Running", "not available", "not exist"})
    EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
  EXPECT_TRUE(m_Pencheck->Starts().empty());
}

TEST_F(PenpanelOnTheRealDesktop, AWholeEnvironmentStartsNoRepairLightSkin) { ExpectNoRepairAndShoot(0); }
TEST_F(PenpanelOnTheRealDesktop, AWholeEnvironmentStartsNoRepairDarkSkin) { ExpectNoRepairAndShoot(1); }

// A system install the superuser made (the program folder root's, the Wintab
// copies in the system's Windows folder), started by another real user
// (uid 65534) as a user logging in would: the check looks at the system's
// copies, so a whole install asks for no repair (no password prompt at each
// start), and a damaged copy starts the repair through pkexec (a recording
// stand-in first on PATH).
struct SystemInstallCase {
  const char* name;
  const char* damaged;  // the system copy below the Windows folder given another version; nullptr: none
};
void PrintTo(const SystemInstallCase& c, std::ostream* os) { *os << c.name; }

class SystemInstallOfTheSuperuser : public PenpanelOnTheRealDesktop,
                                    public ::testing::WithParamInterface<SystemInstallCase> {
 protected:
  static constexpr uid_t kNobody = 65534;
  // Penpanel started by the other user, its output to `outName`.
  std::unique_ptr<ChildProcess> StartAsNobody(const std::string& outName) const {
    return std::make_unique<ChildProcess>(
        "/usr/bin/setpriv",
        std::vector<std::string>{"--reuid=65534", "--regid=65534", "--clear-groups",
                                 m_Programs.Program("penpanel").string()},
        std::vector<std::string>{}, m_Dir.path() / outName);
  }
};

TEST_P(SystemInstallOfTheSuperuser, AnotherUsersStartRepairsOnlyADamagedCopyThroughPkexec) {
  if (!platform::IsRunAsAdmin() || !fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs to start another user";
  MakeEnvironmentWhole();
  const fs::path windows = platform::WindowsDir(m_Root, true, {});
  if (GetParam().damaged) WriteLibrary(windows / GetParam().damaged / foundation::kWintabLibName, "2.0.0.1");
  // What the other user reaches: the program folder and the root (the superuser's), uinput, its own home and
  // runtime folder, the stand-in.
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(m_Dir.path(), open);
  fs::permissions(m_Programs.path(), open);
  fs::permissions(m_Root / "dev/uinput", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::group_write | fs::perms::others_read |
                                             fs::perms::others_write);
  const fs::path runtime = m_Dir.path() / "runtime-nobody";
  fs::create_directories(runtime);
  ASSERT_EQ(::chown(runtime.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown(m_Home.c_str(), kNobody, kNobody), 0);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_Home))
    ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
  testing_support::StandIn pkexec(m_Dir.path() / "pkexec-bin", platform::kPkexec);
  fs::permissions(pkexec.program().parent_path(), fs::perms::all);
  testing_support::ScopedPath path(pkexec.program().parent_path());
  testing_support::ScopedEnv runtimeDir("PENSUITE_RUNTIME_DIR", runtime.string());

  m_Panel = StartAsNobody("penpanel.out");
  if (GetParam().damaged) {
    ASSERT_TRUE(WaitUntil([&] { return !pkexec.Starts().empty(); }, kLimitMs))
        << PanelLog() << ReadText(m_Dir.path() / "penpanel.out");
    EXPECT_EQ(pkexec.Starts(), std::vector<std::string>{m_Programs.Program("pencheck").string() + " [silent=1]"});
    const std::string log = PanelLog();
    EXPECT_NE(log.find((windows / GetParam().damaged / foundation::kWintabLibName).string() +
                       " carries version \"2.0.0.1\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[silent=1] started"), std::string::npos) << log;
  } else {
    // The main window's tray icon comes after the check.
    ASSERT_TRUE(WaitUntil([&] { return PanelLog().find("tray icon") != std::string::npos; }, kLimitMs))
        << PanelLog() << ReadText(m_Dir.path() / "penpanel.out");
    // A second start of the user hands over to the first, which shows its window.
    EXPECT_EQ(StartAsNobody("second.out")->WaitExit(kLimitMs), 0) << ReadText(m_Dir.path() / "second.out");
    std::optional<XWindowInfo> w;
    ASSERT_TRUE(WaitUntil([&] { return (w = MainWindow()).has_value(); }, kLimitMs)) << PanelLog();
    const fs::path png = ScreensDir() / "penpanel_system_install_other_user.png";
    EXPECT_TRUE(WaitUntil(
        [&] { return m_X->Screenshot(*w, png) && Painted(QImage(QString::fromStdString(png.string()))); }, kLimitMs));
    EXPECT_EQ(PanelLog().find("driver environment"), std::string::npos) << PanelLog();
    EXPECT_TRUE(pkexec.Starts().empty());
  }
  EXPECT_TRUE(m_Pencheck->Starts().empty()) << "a program of the superuser was started as it is";
}

INSTANTIATE_TEST_SUITE_P(Copies, SystemInstallOfTheSuperuser,
                         ::testing::Values(SystemInstallCase{"Whole", nullptr},
                                           SystemInstallCase{"DamagedLib32", "lib32"},
                                           SystemInstallCase{"DamagedLib", "lib"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
