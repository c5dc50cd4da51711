// The archive unpacker: progress per file entry, empty and folderless files,
// overwriting, and damaged or hostile archives that must not write outside
// the target folder.

#include "InstallUpdateUninstall/common/tool_zip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "foundation/buffer.h"
#include "foundation/tests/logcfg_zip_writer.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using tool_test::MakeZip;
using tool_test::Posted;
using tool_test::ReadFile;
using tool_test::RecordingWindow;

tools::UnpackResult Unpack(const std::string& zip, const fs::path& target, RecordingWindow* window) {
  return tools::UnpackZipBytes(zip.data(), zip.size(), target.string(), window);
}

TEST(ToolZipArchive, ProgressAfterEachFileEntry) {
  testing_support::TempDir dir;
  RecordingWindow window;
  auto result = Unpack(MakeZip({{"A/", ""}, {"A/B", "bee"}, {"C", "sea"}}), dir.path() / "P", &window);
  ASSERT_TRUE(result.ok) << result.error;
  // The folder entry A/ posts nothing but counts in the total, so the messages end at 2 of 3 and
  // not at 3 of 3.
  EXPECT_EQ(window.Messages(), (std::vector<Posted>{{2034, 1, 3}, {2034, 2, 3}}));
  EXPECT_EQ(ReadFile(dir.path() / "P/A/B"), "bee");
  EXPECT_EQ(ReadFile(dir.path() / "P/C"), "sea");
  EXPECT_EQ(result.entries, 3u);
  EXPECT_EQ(result.filesWritten, 2u);
}

TEST(ToolZipArchive, EmptyFilesMissingFoldersAndOverwrite) {
  testing_support::TempDir dir;
  // The old file is longer than the new content, so writing over it without replacing it would
  // leave the old tail behind.
  tool_test::WriteFile(dir.path() / "P/data.rs", "an older pack, longer than the new one");
  RecordingWindow window;
  // No entry announces deep/ or deep/er/, so the unpacker has to create the parents of a file
  // itself.
  auto result = Unpack(MakeZip({{"empty.txt", ""}, {"deep/er/file", "x"}, {"data.rs", "new"}}), dir.path() / "P", &window);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "P/empty.txt"));
  EXPECT_EQ(fs::file_size(dir.path() / "P/empty.txt"), 0u);
  EXPECT_EQ(ReadFile(dir.path() / "P/deep/er/file"), "x");
  EXPECT_EQ(ReadFile(dir.path() / "P/data.rs"), "new");
  EXPECT_EQ(window.Messages().size(), 3u);
  EXPECT_EQ(tool_test::ListFiles(dir.path() / "P"),
            (std::vector<std::string>{"data.rs", "deep/er/file", "empty.txt"}));  // no part files left
}

TEST(ToolZipArchive, NoWindowPostsNothing) {
  testing_support::TempDir dir;
  EXPECT_TRUE(Unpack(MakeZip({{"a", "1"}}), dir.path() / "P", nullptr).ok);
}

// All or nothing: a hostile name anywhere refuses the archive before the
// entries ahead of it are written.
TEST(ToolZipArchive, HostileNamesRefuseTheWholeArchive) {
  // Steps up in either slash style, absolute paths, a drive letter and an empty name.
  // "a/../../escape" starts inside the target but goes up one level more than it went down.
  const char* names[] = {"../escape", "/abs/file", "C:/win", "a/../../escape", "..\\escape", "\\abs", ""};
  for (const char* name : names) {
    testing_support::TempDir dir;
    RecordingWindow window;
    auto result = Unpack(MakeZip({{"first", "1"}, {name, "evil"}, {"last", "2"}}), dir.path() / "P", &window);
    EXPECT_FALSE(result.ok) << name;
    EXPECT_NE(result.error, "") << name;
    // Lists the parent of the target folder, because "../escape" would land beside P and not in
    // it.
    EXPECT_EQ(tool_test::ListFiles(dir.path()), std::vector<std::string>{}) << name;
  }
  EXPECT_TRUE(tools::IsSafeEntryName("x86/libwintab32.so"));
  // ".." is refused only as a whole path component; "..b" is an ordinary name.
  EXPECT_TRUE(tools::IsSafeEntryName("a/..b/c"));
}

TEST(ToolZipArchive, LinksInTheTargetAreNotFollowed) {
  testing_support::TempDir dir;
  fs::create_directories(dir.path() / "P");
  fs::create_directories(dir.path() / "elsewhere");
  fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "P/sub");
  std::string zip = MakeZip({{"sub/file", "x"}});
  // The target is tried with and without a trailing slash; the link P/sub must stop the write in
  // both forms.
  for (const std::string& target : {(dir.path() / "P").string(), (dir.path() / "P").string() + "/"}) {
    auto result = tools::UnpackZipBytes(zip.data(), zip.size(), target, nullptr);
    EXPECT_FALSE(result.ok) << target;
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere/file")) << target;
  }
}

TEST(ToolZipArchive, AFolderWhereAFileGoesRefusesTheArchive) {
  testing_support::TempDir dir;
  fs::create_directories(dir.path() / "P/second");
  auto result = Unpack(MakeZip({{"first", "1"}, {"second", "2"}}), dir.path() / "P", nullptr);
  EXPECT_FALSE(result.ok);
  // The error names the entry that is in the way. The list after it is empty because it holds
  // files only: the folder P/second does not show, and "first" is absent although it comes earlier
  // in the archive.
  EXPECT_NE(result.error.find("second"), std::string::npos) << result.error;
  EXPECT_EQ(tool_test::ListFiles(dir.path()), std::vector<std::string>{});
}

TEST(ToolZipArchive, DamagedArchivesAreReported) {
  testing_support::TempDir dir;
  fs::path zip = dir.path() / "d.zip";
  // Each row overwrites one header field of an entry that really holds 5000 bytes. The
  // uncompressed size is tried too large, 0xFFFFFFF0, and too small, 3, so the unpacker cannot
  // rely on the declared number.
  const std::pair<logcfg_test::ZipField, uint32_t> damages[] = {
      {logcfg_test::ZipField::kCrc, 0xDEADBEEF},
      {logcfg_test::ZipField::kUncompressedSize, 0xFFFFFFF0},  // a huge declared size
      {logcfg_test::ZipField::kUncompressedSize, 3},
      {logcfg_test::ZipField::kCompressedSize, 2},
  };
  for (const auto& [field, value] : damages) {
    // Written anew for each row, so the damage of one does not add to the next.
    ASSERT_TRUE(logcfg_test::WriteZip(zip, {{"file.bin", std::string(5000, 'z'), true}}));
    ASSERT_TRUE(logcfg_test::PatchFirstEntry(zip, field, value));
    std::string bytes = ReadFile(zip);
    auto result = Unpack(bytes, dir.path() / "P", nullptr);
    EXPECT_FALSE(result.ok) << static_cast<int>(field) << " " << value;
    EXPECT_FALSE(fs::exists(dir.path() / "P/file.bin"));
  }
  EXPECT_FALSE(Unpack("not a zip at all", dir.path() / "P", nullptr).ok);
  EXPECT_FALSE(Unpack("", dir.path() / "P", nullptr).ok);
}

TEST(ToolZipArchive, ReadEntryAndSums) {
  std::string zip = MakeZip({{"dir/", ""}, {"empty", ""}, {"text", "hello"}, {"more", std::string(1000, 'a')}});
  tools::ZipArchive archive;
  ASSERT_TRUE(archive.OpenMemory(zip.data(), zip.size()));
  foundation::ZBuffer buffer;
  // A buffer of known size shows whether a failed read leaves it alone.
  ASSERT_TRUE(buffer.Alloc(3));
  // An empty entry answers false just like a missing one, so callers cannot tell the two apart by
  // the result.
  EXPECT_FALSE(archive.ReadEntry("empty", buffer));
  EXPECT_EQ(buffer.Size(), 3u);  // unchanged
  EXPECT_FALSE(archive.ReadEntry("missing", buffer));
  ASSERT_TRUE(archive.ReadEntry("text", buffer));
  EXPECT_EQ(buffer.View(), "hello");
  // A zero byte follows the data without being counted in it.
  EXPECT_STREQ(buffer.CStr(), "hello");
  uint64_t compressed = 0, uncompressed = 0;
  EXPECT_TRUE(tools::SumZipEntrySizes(zip.data(), zip.size(), compressed, uncompressed));
  // 0 for the folder and the empty file, 5 for "hello" and 1000 for "more".
  EXPECT_EQ(uncompressed, 1005u);
  EXPECT_GT(compressed, 0u);
  EXPECT_FALSE(tools::SumZipEntrySizes("x", 1, compressed, uncompressed));
}

TEST(ToolZipArchive, PayloadResourceOfAModule) {
  testing_support::TempDir dir;
  // UnpackZipResource takes no resource number, so this key has to be the one it looks up itself.
  tool_test::WriteModule(dir.path() / "pensetup", {{"ZIP/176", MakeZip({{"a/b.txt", "b"}})}});
  auto result = tools::UnpackZipResource((dir.path() / "pensetup").string(), (dir.path() / "P").string(), nullptr);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(ReadFile(dir.path() / "P/a/b.txt"), "b");
  tool_test::WriteModule(dir.path() / "bare", {});
  EXPECT_FALSE(tools::UnpackZipResource((dir.path() / "bare").string(), (dir.path() / "P").string(), nullptr).ok);
  foundation::ZBuffer lang;
  tool_test::WriteFile(dir.path() / "data.rs", MakeZip({{"Lang.json", "{}"}}));
  EXPECT_TRUE(tools::ReadZipEntryFromFile((dir.path() / "data.rs").string(), "Lang.json", lang));
}

}  // namespace
