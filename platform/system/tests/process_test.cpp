/*
 * Starts real programs through SpawnDetached and checks what the child saw, then puts the process
 * queries to the test itself and to ids without a process. A start gives back a pid and no
 * outcome, so the tests learn the rest from a file the child writes or by polling with a time
 * limit. The probe program takes its output path as first argument and records its folder, whether
 * it leads a session, and its other arguments.
 */
#include "platform/system/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>

#include "platform/core/environment.h"
#include "platform/system/tests/argv_probe_output.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// An upper limit for one wait, not a delay: polling ends as soon as the condition holds.
constexpr int kWaitMs = 20000;

// The result of the wait is dropped on purpose of the callers' check: they assert on the optional,
// which decides whether the probe reported.
std::optional<testing_support::ProbeOutput> WaitForProbe(const fs::path& out) {
  testing_support::WaitUntil([&] { return fs::exists(out); }, kWaitMs);
  return testing_support::ReadProbeOutput(out);
}

TEST(SpawnDetached, SetsTheFolderInTheChildOnlyAndPassesArgumentsVerbatim) {
  testing_support::TempDir tmp;
  fs::create_directory(tmp.path() / "work dir");
  const fs::path before = fs::current_path();
  const fs::path out = tmp.path() / "probe.out";
  // After the output path come arguments that a shell or a careless join would change: a blank, an
  // empty text, backslashes, a glob and a variable.
  const std::vector<std::string> args = {out.string(), "two words", "", R"(Json={\@a\@:1}JsonEnd)", "*", "$HOME"};

  Result<int> r = SpawnDetached(PENSUITE_ARGV_PROBE, args, tmp.path() / "work dir");
  ASSERT_TRUE(r) << r.error().Text();
  EXPECT_GT(r.value(), 0);
  auto probe = WaitForProbe(out);
  ASSERT_TRUE(probe);
  // canonical resolves symbolic links, so the comparison also holds when the temporary folder lies
  // behind one.
  EXPECT_EQ(fs::path(probe->cwd), fs::canonical(tmp.path() / "work dir"));
  EXPECT_TRUE(probe->sessionLeader);
  // The probe does not record its own output path, hence the start at the second argument.
  EXPECT_EQ(probe->args, std::vector<std::string>(args.begin() + 1, args.end()));
  EXPECT_EQ(fs::current_path(), before);
}

TEST(SpawnDetached, WithoutAFolderTheChildStartsInOurs) {
  testing_support::TempDir tmp;
  const fs::path out = tmp.path() / "probe.out";
  ASSERT_TRUE(SpawnDetached(PENSUITE_ARGV_PROBE, {out.string()}));
  auto probe = WaitForProbe(out);
  ASSERT_TRUE(probe);
  EXPECT_EQ(fs::path(probe->cwd), fs::current_path());
  EXPECT_TRUE(probe->args.empty());
}

TEST(SpawnDetached, AShowRequestReachesTheChildOnlyAndIsNotInherited) {
  testing_support::TempDir tmp;
  // Starts a shell that writes the variable it finds to a file, and returns that text. The prefix
  // show= is printed even when the variable is unset, so a finished file is never empty; waiting
  // for a size above 0 skips the moment when the redirection has only created it.
  const auto showSeen = [&](const char* name, StartShow show) {
    const fs::path out = tmp.path() / name;
    const std::string script = std::string("printf 'show=%s' \"$") + kStartShowVariable + "\" > '" + out.string() + "'";
    EXPECT_TRUE(SpawnDetached("/bin/sh", {"-c", script}, {}, show));
    testing_support::WaitUntil([&] { return fs::exists(out) && fs::file_size(out) > 0; }, 2000);
    std::FILE* f = std::fopen(out.c_str(), "r");
    // Zero-filled and read one byte short, so the text stays terminated, and is empty if the file
    // did not open.
    char buf[32] = {};
    if (f) {
      std::fread(buf, 1, sizeof buf - 1, f);
      std::fclose(f);
    }
    return std::string(buf);
  };
  EXPECT_EQ(showSeen("maximized.out", StartShow::kMaximized), "show=maximized");
  // Started maximised ourselves, we pass no request on to a plain start.
  setenv(kStartShowVariable, "maximized", 1);
  EXPECT_EQ(showSeen("plain.out", StartShow::kDefault), "show=");
  unsetenv(kStartShowVariable);
}

// Children that end, one after the other and several at once, are collected
// without a further start: none stays a zombie while the starter runs on.
TEST(SpawnDetached, EndedChildrenLeaveNoZombie) {
  std::vector<int> pids;
  for (int i = 0; i < 3; ++i) {
    Result<int> r = SpawnDetached("/bin/true", {});
    ASSERT_TRUE(r) << r.error().Text();
    pids.push_back(r.value());
  }
  // This child ends about 0.3 s later, after the last start has been made. Collecting ended
  // children only at the next start would leave it a zombie.
  Result<int> slow = SpawnDetached("/bin/sleep", {"0.3"});
  ASSERT_TRUE(slow);
  pids.push_back(slow.value());
  for (int pid : pids)
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !IsProcessAlive(static_cast<uint32_t>(pid)); }, kWaitMs))
        << "process " << pid << " stays behind";
}

TEST(SpawnDetached, FailuresAreResultsAndLeaveOurFolderAlone) {
  testing_support::TempDir tmp;
  const fs::path before = fs::current_path();
  Result<int> missing = SpawnDetached(tmp.path() / "no-such-program", {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ENOENT);
  EXPECT_EQ(missing.error().context, "start " + (tmp.path() / "no-such-program").string());

  // The program is fine here and only the folder is absent. That no file x appears shows the probe
  // was not run from some other folder instead.
  Result<int> badFolder = SpawnDetached(PENSUITE_ARGV_PROBE, {(tmp.path() / "x").string()}, tmp.path() / "absent");
  ASSERT_FALSE(badFolder);
  EXPECT_NE(badFolder.error().code, 0);
  EXPECT_FALSE(fs::exists(tmp.path() / "x"));
  EXPECT_EQ(fs::current_path(), before);
}

TEST(ProcessInfo, ImagePathOfSelfAndOfAProcessThatIsGone) {
  EXPECT_EQ(fs::path(GetProcessImagePath(CurrentPid())), ExecutablePath());
  EXPECT_TRUE(IsProcessAlive(CurrentPid()));
  // Id 0 has to count as no process; for kill() the same number means the caller's whole process
  // group.
  EXPECT_EQ(GetProcessImagePath(0), "");
  EXPECT_FALSE(IsProcessAlive(0));

  testing_support::ChildProcess child("/bin/true", {});
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.WaitExit(kWaitMs), 0);  // reaped: the id is free now
  EXPECT_EQ(GetProcessImagePath(static_cast<uint32_t>(child.pid())), "");
  EXPECT_FALSE(IsProcessAlive(static_cast<uint32_t>(child.pid())));
}

TEST(ProcessInfo, CommandLineStartsWithOurExecutable) {
  std::string line = GetCommandLine();
  EXPECT_NE(line.find("platform_system_test"), std::string::npos) << line;
}

// Registered with atexit below, so its text on stderr would give away a normal teardown.
void WriteTeardownMark() { std::fputs("teardown ran", stderr); }

TEST(ExitProcessNowDeathTest, EndsWithTheCodeAndRunsNoTeardown) {
  // The block runs in a child process, which is why the test outlives the exit. The pattern ^$
  // demands an empty stderr, so one run of WriteTeardownMark fails it even with exit code 7.
  EXPECT_EXIT(
      {
        std::atexit(WriteTeardownMark);
        ExitProcessNow(7);
      },
      testing::ExitedWithCode(7), "^$");
}

}  // namespace
}  // namespace platform
