// AtomicFile: the target is replaced whole or not at all, and nothing that
// already lies beside it (a link, a file under the temporary name) is written
// through.

#include "platform/core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t Entries(const fs::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFile, ReplacesTheTargetWholeWithItsModeAndNeverWritesThroughALink) {
  testing_support::TempDir dir;
  const fs::path victim = dir.path() / "victim";
  std::ofstream(victim) << "mine";
  const fs::path target = dir.path() / "lib.so";
  fs::create_symlink(victim, target);
  // the names a careless writer would use
  fs::create_symlink(victim, dir.path() / "lib.so.part");

  auto file = platform::AtomicFile::Create(target, 0755);
  ASSERT_TRUE(file) << file.error().Text();
  EXPECT_EQ((*file)->TempPath().parent_path(), dir.path());
  ASSERT_TRUE((*file)->Write("new "));
  ASSERT_TRUE((*file)->Write("library"));
  EXPECT_TRUE(fs::is_symlink(target));  // nothing changes before the commit
  ASSERT_TRUE((*file)->Commit());

  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(Read(target), "new library");
  EXPECT_EQ(Read(victim), "mine");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(Entries(dir.path()), 3u);  // victim, the old link name, the target
}

TEST(AtomicFile, AnUncommittedOrFailedReplacementLeavesTheTargetAndNoTemporaryFile) {
  testing_support::TempDir dir;
  const fs::path target = dir.path() / "data";
  std::ofstream(target) << "old";
  {
    auto file = platform::AtomicFile::Create(target, 0600);
    ASSERT_TRUE(file);
    ASSERT_TRUE((*file)->Write("half"));
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(dir.path()), 1u);

  // a folder in the target's place: the rename fails, the folder stays
  const fs::path folder = dir.path() / "folder";
  fs::create_directories(folder / "inside");
  auto file = platform::AtomicFile::Create(folder, 0600);
  ASSERT_TRUE(file);
  ASSERT_TRUE((*file)->Write("x"));
  EXPECT_FALSE((*file)->Commit());
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(Entries(dir.path()), 2u);

  // no folder to create it in
  EXPECT_FALSE(platform::AtomicFile::Create(dir.path() / "missing" / "file", 0600));
}

TEST(AtomicFile, CopyKeepsTheSourcesBytesAndModeAndRefusesWhatIsNoFile) {
  testing_support::TempDir dir;
  const fs::path source = dir.path() / "source";
  std::string big(200000, 'a');
  big[123456] = 'b';
  std::ofstream(source, std::ios::binary) << big;
  fs::permissions(source, fs::perms(0750));
  const fs::path target = dir.path() / "copy";
  ASSERT_TRUE(platform::CopyFileAtomically(source, target));
  EXPECT_EQ(Read(target), big);
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0750));

  EXPECT_FALSE(platform::CopyFileAtomically(dir.path(), dir.path() / "from-folder"));
  EXPECT_FALSE(platform::CopyFileAtomically(dir.path() / "none", dir.path() / "from-nothing"));
  EXPECT_FALSE(fs::exists(dir.path() / "from-folder"));
  EXPECT_FALSE(fs::exists(dir.path() / "from-nothing"));
}

}  // namespace
