#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/sys_helpers.h"
#include "platform/system/process.h"
#include "platform/system/tests/argv_probe_output.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {
namespace fs = std::filesystem;

constexpr int kWaitMs = 20000;

std::optional<testing_support::ProbeOutput> WaitForProbe(const fs::path& out) {
  testing_support::WaitUntil([&] { return fs::exists(out); }, kWaitMs);
  return testing_support::ReadProbeOutput(out);
}

TEST(RunProgram, StartsInTheProgramsFolderWithSplitParameters) {
  testing_support::TempDir tmp;
  const fs::path before = fs::current_path();
  const fs::path out = tmp.path() / "probe out";
  const std::string params = "\"" + out.string() + R"(" plain "two words" Json={\@a\@:\@b\@}JsonEnd a\"b)";

  ASSERT_TRUE(RunProgram(kShowNormal, false, PENSUITE_ARGV_PROBE, params));
  auto probe = WaitForProbe(out);
  ASSERT_TRUE(probe);
  EXPECT_EQ(fs::path(probe->cwd), fs::canonical(fs::path(PENSUITE_ARGV_PROBE).parent_path()));
  EXPECT_EQ(probe->args, (std::vector<std::string>{"plain", "two words", R"(Json={\@a\@:\@b\@}JsonEnd)", R"(a"b)"}));
  EXPECT_EQ(fs::current_path(), before);
}

TEST(RunProgram, MissingProgramsStartNothing) {
  testing_support::TempDir tmp;
  const fs::path out = tmp.path() / "never";
  EXPECT_FALSE(RunProgram(kShowNormal, false, (tmp.path() / "missing").string(), out.string()));
  EXPECT_FALSE(RunProgram(kShowNormal, false, "", out.string()));
  EXPECT_FALSE(RunProgram(kShowHide, true, (tmp.path() / "missing").string(), out.string()));
  EXPECT_FALSE(RunProgram(kShowNormal, false, tmp.path().string(), out.string()));  // a folder
  // Give a wrongly started child time to write before looking.
  EXPECT_FALSE(testing_support::WaitUntil([&] { return fs::exists(out); }, 300));
}

// An elevated start of this user's own program (the superuser's, in a system
// folder, when the tests run as the superuser) needs no pkexec: it runs as it is.
TEST(RunProgram, ElevatedOwnProgramRunsAsItIs) {
  testing_support::TempDir tmp;
  const fs::path out = tmp.path() / "elevated";
  ASSERT_TRUE(RunProgram(kShowHide, true, PENSUITE_ARGV_PROBE, out.string() + " [silent=1]"));
  ASSERT_TRUE(testing_support::WaitUntil([&] { return fs::exists(out); }, 20000));
  auto probe = testing_support::ReadProbeOutput(out);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->args, std::vector<std::string>{"[silent=1]"});
}

TEST(StartProcess, PassesTheArgumentsAsTheyAreAndReportsFailure) {
  testing_support::TempDir tmp;
  const fs::path out = tmp.path() / "probe.out";
  const std::string block = R"(Json={\@cmd\@:\@1 2\@,\@LangName\@:\@en\@}JsonEnd)";
  ASSERT_TRUE(StartProcess(PENSUITE_ARGV_PROBE, {out.string(), block}));
  auto probe = WaitForProbe(out);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->args, std::vector<std::string>{block});
  EXPECT_EQ(fs::path(probe->cwd), fs::current_path());

  int error = 0;
  EXPECT_FALSE(StartProcess((tmp.path() / "missing").string(), {}, &error));
  EXPECT_EQ(GetSystemErrorText(error), "No such file or directory");
}

TEST(ProcessHelpers, ImagePathOfSelfAndOfADeadProcess) {
  EXPECT_EQ(GetProcessImagePath(platform::CurrentPid()), GetModulePath());
  EXPECT_EQ(fs::path(GetExeDir()), fs::path(GetModulePath()).parent_path());
  testing_support::ChildProcess child("/bin/true", {});
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.WaitExit(kWaitMs), 0);
  EXPECT_EQ(GetProcessImagePath(static_cast<uint32_t>(child.pid())), "");
}

}  // namespace
}  // namespace foundation
