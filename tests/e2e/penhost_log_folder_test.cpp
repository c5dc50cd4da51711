// The real penhost's --version and --help, the one version every program reports, and where Penhost's log
// goes when it may not write its program folder (an installed one, owned by root): below the user's state
// folder, with the same layout.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/buffer.h"
#include "foundation/json_helpers.h"
#include "foundation/program_args.h"
#include "foundation/zip_entry.h"
#include "platform/core/file_io.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {
namespace fs = std::filesystem;

using testing_support::ChildProcess;

constexpr uid_t kNobody = 65534;

std::string ReadAll(const fs::path& file) { return platform::ReadWholeFile(file).value_or(""); }

// The version the built Res.rs gives the About page and the uninstall entry.
std::string ShippedVersion() {
  foundation::ZBuffer bytes;
  Json::Value cfg;
  if (!foundation::ReadZipEntry(testing_support::BinPath("Res.rs"), "cfg/AppCfg.json", bytes) ||
      !foundation::json::Parse(bytes.View(), cfg))
    return {};
  return foundation::json::GetString(cfg, "RegDisplayVersion");
}

// Every file below `folder`, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), folder).string());
  }
  return files;
}

TEST(PenhostInfoTest, VersionAndHelpAreAnsweredWithoutALogOrAMailbox) {
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir out;
  ProgramFolder programs({"penhost"});  // logging switched on: these answers still write none
  struct Case {
    const char* arg;
    std::string expected;  // the output starts with it
  } cases[] = {
      {"--version", "penhost " + foundation::SuiteVersion() + "\n"},
      {"--help", "Usage: penhost [JSON-TEXT]\n"},
  };
  for (const Case& c : cases) {
    const fs::path output = out.path() / (std::string(c.arg + 2) + ".out");
    ChildProcess penhost(programs.Program("penhost"), {c.arg}, {}, output);
    const auto code = penhost.WaitExit(kPenhostStartLimitMs);
    ASSERT_TRUE(code.has_value()) << c.arg;
    EXPECT_EQ(*code, 0) << c.arg;
    const std::string text = ReadAll(output);
    EXPECT_EQ(text.rfind(c.expected, 0), 0u) << text;
  }
  EXPECT_NE(ReadAll(out.path() / "help.out").find("--version"), std::string::npos);
  EXPECT_EQ(foundation::SuiteVersion(), PENSUITE_TEST_PROJECT_VERSION);
  EXPECT_FALSE(fs::exists(programs.path() / "Log"));
  EXPECT_TRUE(fs::is_empty(runtime.path()));
}

// Every program reports the version the About page and the uninstall entry show, and Penhost logs it.
TEST(SuiteVersionTest, EveryProgramReportsTheShippedVersion) {
  const std::string shipped = ShippedVersion();
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(foundation::SuiteVersion(), shipped);
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir out, sim;
  for (const char* name : {"penhost", "penpanel", "penfetch", "pencheck", "pensetup", "uninstall", "penkill"}) {
    const fs::path output = out.path() / (std::string(name) + ".out");
    ChildProcess program(testing_support::BinPath(name), {"--version"}, {"QT_QPA_PLATFORM=offscreen"}, output);
    const auto code = program.WaitExit(kPenhostStartLimitMs);
    ASSERT_TRUE(code.has_value()) << name;
    EXPECT_EQ(*code, 0) << name;
    EXPECT_EQ(ReadAll(output), std::string(name) + " " + shipped + "\n");
  }

  // Without Penpanel Penhost ends at its first tick, its log written.
  ProgramFolder programs({"penhost"});
  WriteSimDesktop(sim.path());
  ChildProcess penhost(programs.Program("penhost"), {}, {"PENSUITE_SIM_DIR=" + sim.path().string()});
  const auto code = penhost.WaitExit(kPenhostStartLimitMs + 10000);
  ASSERT_TRUE(code.has_value());
  const std::string log = programs.DriverLog();
  const size_t at = log.find("版本号:" + shipped);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(std::string("\r\n").find(log[at + std::string("版本号:").size() + shipped.size()]), std::string::npos)
      << log;
}

// penhost runs as another user (nobody) from a program folder it cannot write, as from an installation.
TEST(PenhostLogFolderTest, ReadOnlyProgramFolderLogsBelowTheUserStateFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs to start penhost as another user";
  ProgramFolder programs({"penhost"}, false);
  testing_support::TempDir state, runtime, sim;
  WriteSimDesktop(sim.path());
  for (const fs::path& dir : {programs.path(), state.path(), sim.path()}) ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  const fs::path user = state.path() / "NORVI";
  fs::create_directories(user);
  std::ofstream(user / "LogConfig.txt") << "on\n";
  ASSERT_EQ(chown(user.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(runtime.path().c_str(), kNobody, kNobody), 0);

  ChildProcess penhost("/usr/bin/setpriv",
                       {"--reuid=65534", "--regid=65534", "--clear-groups", programs.Program("penhost").string()},
                       {"XDG_STATE_HOME=" + state.path().string(), "PENSUITE_RUNTIME_DIR=" + runtime.path().string(),
                        "PENSUITE_SIM_DIR=" + sim.path().string()});
  // Without Penpanel it ends at its first tick, its log written.
  const auto code = penhost.WaitExit(kPenhostStartLimitMs + 10000);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);

  const std::vector<std::string> logs = FilesBelow(user / "Log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(fs::path(logs[0]).parent_path(), "Driver");
  const std::string log = ReadAll(user / "Log" / logs[0]);
  EXPECT_NE(log.find("cmd:" + programs.Program("penhost").string()), std::string::npos) << log;
  EXPECT_NE(log.find("Exit process"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(programs.path() / "Log"));
}

}  // namespace
}  // namespace e2e
