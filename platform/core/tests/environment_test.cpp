#include "platform/core/environment.h"
#include "platform/core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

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
