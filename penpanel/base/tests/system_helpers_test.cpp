// Processes, programs, commands, the autostart entry and services.

#include "penpanel/base/sys_process.h"
#include "penpanel/base/sys_services.h"

#include "penpanel/base/tests/qt_app_env.h"
#include "platform/core/clock.h"
#include "platform/core/system_root.h"
#include "platform/system/autostart.h"
#include "platform/system/process.h"
#include "platform/system/sim/sim_desktop.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);
using SystemHelpers = penpanel_test::BaseTest;

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

TEST_F(SystemHelpers, ProcessListNamesAndPathsThisProcess) {
  EXPECT_EQ(GetPlatformType(), 1);
  const uint32_t me = platform::CurrentPid();
  const QString myPath = GetProcessPath(me);
  ASSERT_FALSE(myPath.isEmpty());
  std::vector<ProcessRecord> list{{0, "kept"}};
  GetProcessList(list);
  EXPECT_EQ(list.front().name, "kept");  // appends
  bool found = false;
  for (const ProcessRecord& p : list) {
    EXPECT_EQ(p.name, p.name.toLower());
    EXPECT_FALSE(p.name.isEmpty());
    found |= p.pid == me && p.name == GetFileName_Win(myPath).toLower();
  }
  EXPECT_TRUE(found);
  QString upper = myPath.toUpper().replace('/', '\\');
  EXPECT_TRUE(IsProcessPathRunning(upper));
  EXPECT_EQ(upper, myPath.toUpper());  // the caller's path gets "/"
  QString missing = "/no/such/program";
  EXPECT_FALSE(IsProcessPathRunning(missing));
  std::vector<ModuleRecord> modules;
  GetModuleList(me, modules);
  ASSERT_FALSE(modules.empty());
  EXPECT_EQ(modules.front().path, myPath);
  EXPECT_TRUE(GetProcessPath(0).isEmpty());
}

TEST_F(SystemHelpers, KillProcessByNameEndsThatProgram) {
  testing_support::TempDir dir;
  const auto copy = dir.path() / "PenSleeper";
  std::filesystem::copy_file("/bin/sleep", copy);
  testing_support::ChildProcess child(copy, {"60"});
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(testing_support::WaitUntil([&] { return GetProcessPath(child.pid()) == Q(copy); }));
  KillProcessByName("pensleeper");
  EXPECT_EQ(child.WaitExit(30000), 128 + SIGKILL);
}

TEST_F(SystemHelpers, RunProgramChangesFolderOnlyWhenTheFileExists) {
  testing_support::TempDir dir;
  const QString before = QDir::currentPath();
  EXPECT_FALSE(RunProgram(Q(dir.path() / "missing"), "", kShowNormal, false));
  EXPECT_EQ(QDir::currentPath(), before);

  const auto out = dir.path() / "out.txt";
  const auto script = dir.path() / "write.sh";
  std::ofstream(script) << "#!/bin/sh\npwd > \"$2\"\necho \"$1\" >> \"$2\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // Elevated, this user's own program runs as it is.
  const auto elevatedOut = dir.path() / "elevated.txt";
  ASSERT_TRUE(RunProgram(Q(script), "elevated " + Q(elevatedOut), kShowNormal, true));
  EXPECT_TRUE(testing_support::WaitUntil([&] { return std::filesystem::exists(elevatedOut); }, 30000));
  const QString want = Q(dir.path()) + "\ntwo words\n";
  QString got;
  ASSERT_TRUE(RunProgram(Q(script).replace('/', '\\'), "\"two words\" " + Q(out), kShowNormal, false));
  EXPECT_EQ(std::filesystem::current_path(), dir.path());
  EXPECT_TRUE(testing_support::WaitUntil([&] {
    QFile f(Q(out));
    got = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    return got == want;
  }, 30000)) << got.toStdString();
  QDir::setCurrent(before);
}

TEST_F(SystemHelpers, StartDetachedAndRunCommandCapture) {
  EXPECT_FALSE(StartDetached("/no/such/program", {}));
  EXPECT_TRUE(StartDetached("/bin/true", {"x"}));
  QString error;
  EXPECT_EQ(RunCommandCapture("/bin/echo \"a  b\" c", error), "a  b c\n");
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(RunCommandCapture("/bin/sh -c \"printf 'out\\0hidden'; printf '错' >&2\"", error), "out");
  EXPECT_EQ(error, QString::fromUtf8("错"));
  EXPECT_EQ(RunCommandCapture("/no/such/command", error), "");
}

TEST_F(SystemHelpers, AutoStartEntryNeedsRightsAndIgnoresCaseAndSeparators) {
  testing_support::TempDir dir;
  auto denied = platform::CreateXdgAutoStart(dir.path() / "absent");
  QString path = "/opt/Pen/penpanel.exe";
  EXPECT_FALSE(SetAutoStartEntry_Win(*denied, path, true));
  EXPECT_EQ(path, "\\opt\\Pen\\penpanel.exe");
  EXPECT_FALSE(IsAutoStartEntry_Win(*denied, path));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent"));

  auto store = platform::CreateXdgAutoStart(dir.path());
  ASSERT_TRUE(SetAutoStartEntry_Win(*store, path, true));
  const platform::Result<std::string> stored = store->ReadEntry("penpanel");  // named without ".exe"
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, "/opt/Pen/penpanel.exe");  // a path this desktop starts
  QString other = "\\OPT/pen\\PENPANEL.exe";
  EXPECT_TRUE(IsAutoStartEntry_Win(*store, other));
  QString elsewhere = "/usr/penpanel.exe";
  EXPECT_FALSE(IsAutoStartEntry_Win(*store, elsewhere));
  ASSERT_TRUE(SetAutoStartEntry_Win(*store, path, false));
  EXPECT_FALSE(IsAutoStartEntry_Win(*store, path));
}

// A clock whose every reading is one millisecond later: the busy wait ends
// after exactly its limit of readings, whatever the machine's speed.
class SteppingClock final : public platform::IClock {
 public:
  uint64_t TickMs() override { return m_Tick++; }
  std::chrono::system_clock::time_point Now() override { return {}; }
  void SleepMs(uint32_t) override {}
  void WaitFor(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t) override {}
  uint64_t m_Tick = 0xFFFFFFFFull - 100;  // across the 32-bit wrap of the other desktop's tick
};

class ServiceTest : public penpanel_test::BaseTest {
 protected:
  void SetUp() override {
    WriteServices(R"({"PenSvc": false, "Running": true})");
    services = platform::CreateSimServiceState(dir.path());
    clock = std::make_shared<SteppingClock>();
    platform::InstallClock(clock);
  }
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }
  void WriteServices(const std::string& text) { std::ofstream(dir.path() / platform::kSimServicesFile) << text; }
  std::string Starts() {
    std::ifstream in(dir.path() / platform::kSimServiceStartsFile);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testing_support::TempDir dir;
  std::unique_ptr<platform::IServiceState> services;
  std::shared_ptr<SteppingClock> clock;
};

TEST_F(ServiceTest, ExistenceAndState) {
  EXPECT_EQ(IsServiceExist(*services, "PenSvc"), "YES");
  EXPECT_EQ(IsServiceExist(*services, "NoSuchSvc"), "NO");
  EXPECT_FALSE(IsServiceRunning(*services, "PenSvc"));
  EXPECT_TRUE(IsServiceRunning(*services, "Running"));
  EXPECT_TRUE(StartServiceAndWait(*services, "Running"));
  EXPECT_EQ(Starts(), "");
  EXPECT_FALSE(StartServiceAndWait(*services, "NoSuchSvc"));
}

TEST_F(ServiceTest, ServiceThatDoesNotStartGivesUpAfterItsLimitAndKeepsTheRequest) {
  const uint64_t before = clock->m_Tick;
  EXPECT_FALSE(StartServiceAndWait(*services, "PenSvc"));
  EXPECT_GE(clock->m_Tick - before, static_cast<uint64_t>(kServiceStartWaitMs));
  EXPECT_LE(clock->m_Tick - before, static_cast<uint64_t>(2 * kServiceStartWaitMs + 10));
  EXPECT_EQ(Starts(), "{\"start\":\"PenSvc\"}\n");
}

TEST_F(SystemHelpers, PathTextsVersionsAndSmallAnswers) {
  QString path = "C:\\Pen\\bin\\";
  EXPECT_EQ(GetParentDir_Win(path), "C:/Pen");
  EXPECT_EQ(path, "C:/Pen/bin/");
  QString bare = "penpanel";
  EXPECT_EQ(GetParentDir_Win(bare), "");
  EXPECT_EQ(GetFileName_Win("C:\\Pen/penpanel.exe"), "penpanel.exe");
  EXPECT_EQ(GetFileName_Win("penpanel"), "penpanel");
  EXPECT_EQ(GetSystemBits(), sizeof(void*) == 8 ? 64 : GetSystemBits_Win());
  EXPECT_TRUE(GetFileVersion_Win("/bin/sh").isEmpty());  // not a program of the suite
  EXPECT_FALSE(GetErrorText_Win(2).isEmpty());
  EXPECT_TRUE(GetErrorText_Win(99999).isEmpty());
  EXPECT_EQ(IsRunAsAdmin(), platform::IsRunAsAdmin());
}

// Pointer injection goes through uinput: supported while it opens for
// writing; the Windows folder is the tool programs' one.
TEST_F(SystemHelpers, InjectionFollowsUinputAndTheWindowsFolderFollowsTheRoot) {
  testing_support::TempDir root;
  setenv(platform::kSystemRootVariable, root.path().c_str(), 1);
  EXPECT_FALSE(IsInjectPointerSupported());
  std::filesystem::create_directories(root.path() / "dev");
  std::filesystem::create_directory(root.path() / "dev/uinput");  // does not open for writing
  EXPECT_FALSE(IsInjectPointerSupported());
  std::filesystem::remove(root.path() / "dev/uinput");
  std::ofstream(root.path() / "dev/uinput") << "";
  EXPECT_TRUE(IsInjectPointerSupported());
  const QString expected = Q(IsRunAsAdmin() ? root.path() / "usr/local" : root.path() / "home/.local");
  EXPECT_EQ(GetWindowsDir(), expected);
  unsetenv(platform::kSystemRootVariable);
  EXPECT_FALSE(GetWindowsDir().isEmpty());
  EXPECT_FALSE(GetWindowsDir().endsWith('/'));
}

}  // namespace
}  // namespace penpanel
