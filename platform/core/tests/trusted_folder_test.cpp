// TrustedFolder: a folder another user controls, or reaches through a link,
// is refused; in a folder of ours nothing is read, written or removed
// through a link; in a sticky shared folder only our own entries count.

#include "platform/core/trusted_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::TrustedFolder;

constexpr uid_t kOtherUid = 64977;  // no user of this machine needs to have it

// Gives an empty string for a file that cannot be opened, so a comparison with known text also
// shows that the file is still there.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(TrustedFolder, FoldersAnotherUserControlsAreRefused) {
  testing_support::TempDir dir;
  const fs::path mine = dir.path() / "mine";
  fs::create_directories(mine / "sub");
  fs::create_directories(dir.path() / "open");
  fs::permissions(dir.path() / "open", fs::perms::all);
  fs::create_directories(dir.path() / "shared/kept");
  // The sticky bit lets only an entry's owner, the folder's owner or root rename or remove it, so
  // entries of ours hold even where all may write.
  fs::permissions(dir.path() / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directories(dir.path() / "shared/theirs");
  // Leads to the same folder as linked below, but lies where others may create links, so it is
  // refused.
  fs::create_symlink(mine, dir.path() / "shared/link");
  fs::create_symlink(mine, dir.path() / "linked");  // a link in a folder of ours is followed
  // Only root can give a folder away. Without root the rows marked needsRoot must be skipped:
  // shared/theirs would still be ours and open fine.
  const bool root = ::geteuid() == 0;
  if (root) {
    fs::create_directories(dir.path() / "other/sub");
    ASSERT_EQ(::chown((dir.path() / "other").c_str(), kOtherUid, kOtherUid), 0);
    ASSERT_EQ(::chown((dir.path() / "shared/theirs").c_str(), kOtherUid, kOtherUid), 0);
  }

  struct Case {
    fs::path path;
    bool trusted;
    bool needsRoot;
  };
  const Case cases[] = {
      {mine / "sub", true, false},
      {dir.path() / "linked/sub", true, false},
      {dir.path() / "open", false, false},
      {dir.path() / "open/../mine", true, false},  // read as text: "open" is never entered
      {dir.path() / "shared/kept", true, false},
      {dir.path() / "shared", true, false},
      {dir.path() / "shared/link", false, false},
      {dir.path() / "shared/link/sub", false, false},
      {dir.path() / "other", false, true},
      {dir.path() / "other/sub", false, true},
      {dir.path() / "shared/theirs", false, true},
      {"relative/path", false, false},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && !root) continue;
    // lexically_normal drops the .. parts without touching the disk, so open/../mine becomes mine.
    // A relative path stays as it is, for Open itself to refuse.
    const fs::path asked = c.path.is_absolute() ? c.path.lexically_normal() : c.path;
    auto folder = TrustedFolder::Open(asked);
    EXPECT_EQ(folder.ok(), c.trusted) << asked << ": " << (folder ? "trusted" : folder.error().Text());
  }
  auto shared = TrustedFolder::Open(dir.path() / "shared");
  ASSERT_TRUE(shared);
  EXPECT_TRUE(shared->IsShared());
  EXPECT_EQ(shared->KindOf("kept"), TrustedFolder::Kind::kFolder);
  if (root) {
    EXPECT_EQ(shared->KindOf("theirs"), TrustedFolder::Kind::kOther);
    EXPECT_FALSE(shared->RemoveTree("theirs"));
    EXPECT_TRUE(fs::exists(dir.path() / "shared/theirs"));
    // Make must neither create a folder inside one that another user owns nor leave a part of it
    // behind.
    EXPECT_FALSE(TrustedFolder::Make(dir.path() / "other/new"));
    EXPECT_FALSE(fs::exists(dir.path() / "other/new"));
  }
}

TEST(TrustedFolder, NothingIsReadWrittenOrRemovedThroughALink) {
  testing_support::TempDir dir;
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(outside / "deep");
  Write(outside / "secret.json", "{\"token\":1}");
  Write(outside / "deep/keep", "keep");
  const fs::path work = dir.path() / "work";
  fs::create_directories(work / "tree/sub");
  Write(work / "tree/a", "a");
  Write(work / "tree/sub/b", "b");
  // Lies inside the tree that gets removed, so a removal that followed links would empty outside.
  fs::create_symlink(outside, work / "tree/sub/to-outside");
  fs::create_symlink(outside / "secret.json", work / "tree/secret-link");
  fs::create_symlink(outside / "secret.json", work / "log.txt");
  fs::create_symlink(outside, work / "folder-link");

  auto folder = TrustedFolder::Open(work);
  ASSERT_TRUE(folder) << folder.error().Text();
  EXPECT_EQ(folder->KindOf("log.txt"), TrustedFolder::Kind::kLink);
  EXPECT_FALSE(folder->ReadFile("log.txt"));
  EXPECT_FALSE(folder->OpenAppend("log.txt", 0644));
  EXPECT_TRUE(folder->Sub("folder-link"));  // a link of ours, to a folder of ours
  // The file exists and is ours, so the refusal comes from the path leading out of the folder.
  EXPECT_FALSE(folder->ReadFile("../outside/secret.json"));
  // These are a, secret-link, sub/b and sub/to-outside; what lies behind to-outside is not
  // counted.
  EXPECT_EQ(folder->CountFiles("tree"), 4);  // links count as files
  EXPECT_EQ(folder->CountFiles("folder-link"), -1);

  std::vector<std::string> removed;
  EXPECT_TRUE(folder->RemoveTree("tree", [&](const std::string& p) { removed.push_back(p); }));
  // As many as CountFiles gave; with the folders tree and sub it would be six.
  EXPECT_EQ(removed.size(), 4u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(work / "tree")));
  EXPECT_TRUE(folder->RemoveTree("folder-link"));  // the link goes, not what it names
  EXPECT_EQ(Read(outside / "secret.json"), "{\"token\":1}");
  EXPECT_EQ(Read(outside / "deep/keep"), "keep");

  auto made = TrustedFolder::Make(work / "a/b");
  ASSERT_TRUE(made);
  // The stream belongs to the caller; it is closed before ReadFile below, since fputs may leave
  // the text in its buffer.
  std::FILE* log = *made->OpenAppend("log.txt", 0600);
  ASSERT_NE(log, nullptr);
  std::fputs("line", log);
  std::fclose(log);
  EXPECT_EQ(*made->ReadFile("log.txt"), "line");
  EXPECT_TRUE(made->Rename("log.txt", "old.txt"));
  EXPECT_TRUE(made->Remove("old.txt"));
  EXPECT_FALSE(made->Remove("old.txt"));
  EXPECT_EQ(made->KindOf("old.txt"), TrustedFolder::Kind::kMissing);

  // a folder made under a process's open umask is still nobody else's
  const mode_t umask = ::umask(0);
  // With umask 0 the mode is not narrowed for Make, so it has to keep the write bits off itself.
  // The old mask returns before the checks, since it holds for the whole process and a failed
  // assertion leaves the test at once.
  auto open = TrustedFolder::Make(work / "umask/sub");
  ::umask(umask);
  ASSERT_TRUE(open) << open.error().Text();
  EXPECT_EQ(fs::status(work / "umask/sub").permissions() & (fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
}

}  // namespace
