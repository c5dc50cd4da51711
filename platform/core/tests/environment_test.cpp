#include "platform/core/environment.h"
#include "platform/core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(Environment, RuntimeFolderFollowsTheVariablesInOrder) {
  setenv("PENSUITE_RUNTIME_DIR", "/x/run", 1);
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  EXPECT_EQ(FromEnvironment().runtimeDir, "/x/run");
  unsetenv("PENSUITE_RUNTIME_DIR");
  EXPECT_EQ(FromEnvironment().runtimeDir, "/run/user/7/pensuite");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(FromEnvironment().runtimeDir, "/tmp/pensuite-" + std::to_string(getuid()));
}

TEST(Environment, PrivateDirIsTightened) {
  testing_support::TempDir tmp;
  auto dir = tmp.path() / "a" / "b";
  ASSERT_TRUE(EnsurePrivateDir(dir));
  chmod(dir.c_str(), 0755);
  ASSERT_TRUE(EnsurePrivateDir(dir));
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A file in the way is not a folder we can use.
  ASSERT_TRUE(ReplaceFileAtomically(tmp.path() / "f", "x"));
  EXPECT_FALSE(EnsurePrivateDir(tmp.path() / "f"));
}

// The runtime folder is used only when it is a real folder of ours; one of
// ours that is open is closed first. Nothing is made in a refused one.
TEST(Environment, RuntimeFolderThatIsNotOursPrivateAndRealIsRefused) {
  testing_support::TempDir tmp;
  const auto real = tmp.path() / "real";
  std::filesystem::create_directory(real);
  chmod(real.c_str(), 0755);
  std::filesystem::create_directory_symlink(real, tmp.path() / "link");
  ASSERT_TRUE(ReplaceFileAtomically(tmp.path() / "file", "x"));
  struct Case {
    const char* dir;
    bool usable;
    const char* why;
  };
  for (const Case& c : {Case{"real", true, ""}, Case{"link", false, "is a symbolic link"},
                        Case{"file", false, "is not a folder"}, Case{"missing/deeper", true, ""}}) {
    SCOPED_TRACE(c.dir);
    const auto dir = tmp.path() / c.dir;
    setenv("PENSUITE_RUNTIME_DIR", dir.c_str(), 1);
    const std::string problem = RuntimeDirProblem();
    EXPECT_EQ(problem.empty(), c.usable) << problem;
    EXPECT_EQ(ExistingRuntimeDir().empty(), !c.usable);
    EXPECT_NE(problem.find(c.why), std::string::npos) << problem;
    EXPECT_EQ(RuntimeSubDir("locks").empty(), !c.usable);
  }
  struct stat st {};
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  if (geteuid() == 0) {
    // Another user's folder, as root can make one.
    const auto other = tmp.path() / "other";
    std::filesystem::create_directory(other);
    ASSERT_EQ(chown(other.c_str(), 4242, 4242), 0);
    setenv("PENSUITE_RUNTIME_DIR", other.c_str(), 1);
    EXPECT_NE(RuntimeDirProblem().find("belongs to user 4242"), std::string::npos);
    EXPECT_TRUE(ExistingRuntimeDir().empty());
    EXPECT_TRUE(RuntimeSubDir("windows").empty());
    EXPECT_TRUE(std::filesystem::is_empty(other));
  }
  unsetenv("PENSUITE_RUNTIME_DIR");
}

// A FIFO is never waited for, neither read nor replaced.
TEST(FileIo, NonRegularFilesAreRefusedWithoutBlocking) {
  testing_support::TempDir tmp;
  const auto fifo = tmp.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile(fifo).has_value());
  EXPECT_FALSE(ReplaceFileAtomically(fifo, "x"));
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(ReadWholeFile(tmp.path()).has_value());  // a folder
}

// Temporary files of writers that died are removed by the next write; a live
// writer's and unrelated files stay.
TEST(FileIo, StaleTemporaryFilesOfDeadWritersAreRemoved) {
  testing_support::TempDir tmp;
  const auto file = tmp.path() / "EKeySetting.dt";
  // A pid that is surely gone: a child that has been reaped.
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const std::string deadTmp = "EKeySetting.dt.tmp" + std::to_string(dead) + "-1234567890";
  const std::string liveTmp = "EKeySetting.dt.tmp" + std::to_string(getpid()) + "-42";
  for (const std::string& name : {deadTmp, liveTmp, std::string("EKeySetting.dt.tmpX-1"),
                                  std::string("Other.dt.tmp") + std::to_string(dead) + "-1"}) {
    std::ofstream(tmp.path() / name) << "partial";
  }
  ASSERT_TRUE(ReplaceFileAtomically(file, "{}"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / deadTmp));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / liveTmp));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "EKeySetting.dt.tmpX-1"));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / ("Other.dt.tmp" + std::to_string(dead) + "-1")));
  EXPECT_EQ(ReadWholeFile(file).value_or(""), "{}");
}

TEST(FileIo, ReplaceIsWholeAndReadHonoursTheLimit) {
  testing_support::TempDir tmp;
  auto f = tmp.path() / "data.json";
  ASSERT_TRUE(ReplaceFileAtomically(f, "old contents"));
  ASSERT_TRUE(ReplaceFileAtomically(f, "new"));
  EXPECT_EQ(ReadWholeFile(f).value_or("?"), "new");
  EXPECT_FALSE(ReadWholeFile(f, 2).has_value());
  EXPECT_FALSE(ReadWholeFile(tmp.path() / "missing").has_value());
  // No temporary file is left behind.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(tmp.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace platform
