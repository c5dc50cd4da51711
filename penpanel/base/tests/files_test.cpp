/*
 * Runs the path helpers, the byte buffer, the folder operations and the JSON-driven file copy,
 * mostly on real files. Tests that touch the disk create a temporary folder of their own, so they
 * share no files and can run in any order. Write and Read set up and check file contents through
 * QFile, apart from the code under test. Outcomes arrive as a bool, as a status text compared with
 * kSuccess, or as a report text from the file copy.
 */
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/dir_ops.h"
#include "penpanel/base/file_sync.h"
#include "penpanel/base/path_util.h"

#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace penpanel {
namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

void Write(const QString& path, const QByteArray& bytes) {
  // Opening a file does not create its folders, so they are made first.
  QDir().mkpath(GetParentDirPath(path));
  QFile f(path);
  // A failure returns from this helper only; the calling test goes on and fails at its later
  // checks.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A missing file and an empty one both give an empty array, so tests compare against non-empty
// content.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Paths, NamesExtensionsAndParents) {
  // The rows cover a dot in a folder name, which is no extension; a double extension, where only
  // the last part counts; a trailing slash, which leaves the name empty; and backslashes, which
  // are separators and come back as "/".
  struct Row {
    const char* path;
    const char* name;
    const char* title;
    const char* ext;
    const char* parent;
  } rows[] = {{"a.b/c", "c", "c", "", "a.b"},
              {"d/c.tar.gz", "c.tar.gz", "c.tar", "gz", "d"},
              {"a/b/", "", "", "", "a"},
              {"x\\y\\z.txt", "z.txt", "z", "txt", "x/y"},
              {"plain", "plain", "plain", "", ""}};
  for (const Row& r : rows) {
    EXPECT_EQ(GetFileNameFromPath(r.path), r.name) << r.path;
    EXPECT_EQ(GetFileTitleFromPath(r.path), r.title) << r.path;
    EXPECT_EQ(GetFileExtFromPath(r.path), r.ext) << r.path;
    EXPECT_EQ(GetParentDirPath(r.path), r.parent) << r.path;
  }
  EXPECT_EQ(NormalizeDirPath("a\\b"), "a/b/");
  // Stays empty: an added slash would turn it into the root folder.
  EXPECT_EQ(NormalizeDirPath(""), "");
}

TEST(Paths, CreateDirRecursiveAndUniqueNames) {
  testing_support::TempDir tmp;
  const QString base = Q(tmp.path());
  EXPECT_TRUE(CreateDirRecursive(base + "/one/two"));
  EXPECT_TRUE(IsDir(base + "/one/two"));
  // A name without any separator is refused, as is an empty path.
  EXPECT_FALSE(CreateDirRecursive("single-relative-name"));
  EXPECT_FALSE(CreateDirRecursive(""));
  Write(base + "/x.txt", "1");
  Write(base + "/x(1).txt", "2");
  // "x.txt" and "x(1).txt" are taken, so 2 is the first free number; it goes before the extension.
  EXPECT_EQ(MakeUniqueFilePath(base + "/x.txt"), base + "/x(2).txt");
  EXPECT_EQ(MakeUniqueFilePath(base + "/free.txt"), base + "/free.txt");
}

TEST(Buffer, AppendLoadAndSave) {
  testing_support::TempDir tmp;
  ZBuffer b;
  EXPECT_FALSE(b.Append(nullptr, 3));
  EXPECT_TRUE(b.Append("abc", 3));
  EXPECT_EQ(b.size(), 3);
  // Two zero bytes follow the content and are not included in size(), which lets CStr() be read as
  // terminated text.
  EXPECT_EQ(b.Data()[3], 0);
  EXPECT_EQ(b.Data()[4], 0);
  EXPECT_TRUE(b.Append("de", 2));
  EXPECT_EQ(std::string(b.CStr()), "abcde");
  EXPECT_FALSE(b.LoadFromFile(Q(tmp.path() / "missing")));
  EXPECT_EQ(std::string(b.CStr()), "abcde");  // kept
  const QString file = Q(tmp.path() / "sub" / "f.bin");
  // Creates the missing "sub" folder as well.
  EXPECT_TRUE(b.SaveToFile(file));
  ZBuffer c;
  EXPECT_TRUE(c.LoadFromFile(file));
  EXPECT_EQ(std::string(c.CStr()), "abcde");
  // Writing zero bytes succeeds and empties the existing file; loading it then replaces the
  // buffer's old content with nothing.
  EXPECT_TRUE(SaveBytesToFile("", 0, file));
  EXPECT_TRUE(c.LoadFromFile(file));
  EXPECT_EQ(c.size(), 0);
  // Null data with a length above zero is refused.
  EXPECT_FALSE(SaveBytesToFile(nullptr, 1, file));
}

TEST(DirOps, CopyOneFileKeepsTargetUnlessOverwriteAndNeverLosesIt) {
  testing_support::TempDir tmp;
  const QString base = Q(tmp.path());
  Write(base + "/src/a.txt", "new");
  Write(base + "/dst/a.txt", "old");
  // The second argument is the target folder; the file keeps its source name. The refusal is
  // reported by this exact text.
  EXPECT_EQ(CopyOneFile(base + "/src/a.txt", base + "/dst", false), "the file has exists");
  EXPECT_EQ(Read(base + "/dst/a.txt"), "old");
  // A source that cannot be read leaves the old target in place.
  EXPECT_NE(CopyOneFile(base + "/src/missing/a.txt", base + "/dst", true), kSuccess);
  EXPECT_EQ(Read(base + "/dst/a.txt"), "old");
  EXPECT_EQ(CopyOneFile(base + "/src/a.txt", base + "/dst", true), kSuccess);
  EXPECT_EQ(Read(base + "/dst/a.txt"), "new");
  // Missing target folders are created on the way.
  EXPECT_EQ(CopyOneFile(base + "/src/a.txt", base + "/fresh/deep", false), kSuccess);
}

TEST(DirOps, ListingsAndTreeCopy) {
  testing_support::TempDir tmp;
  const QString base = Q(tmp.path());
  Write(base + "/t/a.txt", "1");
  Write(base + "/t/sub.d/b.dat", "2");
  Write(base + "/t/sub.d/c.txt", "3");
  std::vector<QString> all, txt, dirs;
  // "*.*" takes in all three files, including those in the sub-folder.
  ListDirFilesRecursive("*.*", base + "/t", all);
  ListDirFilesRecursive("*.txt", base + "/t", txt);
  ListDirFiles(base + "/t", dirs);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(txt.size(), 2u);
  // Holds the sub-folder without its last extension, "sub" for "sub.d"; "a.txt" is not listed.
  EXPECT_EQ(dirs, (std::vector<QString>{"sub"}));
  EXPECT_EQ(CountDirFiles(base + "/t"), 3);
  EXPECT_EQ(CopyFolderTree(base + "/t", base + "/copy"), kSuccess);
  EXPECT_EQ(Read(base + "/copy/sub.d/c.txt"), "3");
  EXPECT_EQ(DeleteMatchingFiles(base + "/copy", {"*.txt"}), kSuccess);
  EXPECT_FALSE(QFile::exists(base + "/copy/a.txt"));
}

class CountingNotify : public IDeleteFileNotify {
 public:
  // Keeps only the latest report, so (2, 2) at the end means that the last call announced the
  // second of two files.
  void OnFileDeleted(int deleted, int total) override { last = {deleted, total}; }
  void OnDeleteFailed(QString) override { ++failed; }
  std::pair<int, int> last{0, 0};
  int failed = 0;
};

TEST(DirOps, RemoveDirTreeLeavesHiddenFilesAndParents) {
  testing_support::TempDir tmp;
  const QString base = Q(tmp.path());
  Write(base + "/root/plug/a.txt", "1");
  Write(base + "/root/plug/sub/b.txt", "2");
  CountingNotify notify;
  EXPECT_TRUE(RemoveDirTree(base + "/root/plug", &notify));
  EXPECT_EQ(notify.last, std::make_pair(2, 2));
  EXPECT_TRUE(IsDir(base + "/root"));  // the emptied parent stays
  // The hidden file is not deleted, so its folder cannot go either and the result is false.
  Write(base + "/root/p2/.hidden", "h");
  Write(base + "/root/p2/v.txt", "v");
  EXPECT_FALSE(RemoveDirTree(base + "/root/p2", nullptr));
  EXPECT_TRUE(QFile::exists(base + "/root/p2/.hidden"));
  EXPECT_FALSE(RemoveDirTree(base + "/nothing", nullptr));
}

TEST(FileSync, CopiesTreeAndFilesWithIgnoreRulesAndReportsCounts) {
  testing_support::TempDir tmp;
  const QString base = Q(tmp.path());
  Write(base + "/from/a.txt", "1");
  Write(base + "/from/b.log", "2");
  Write(base + "/from/skip/c.txt", "3");
  Write(base + "/single.dat", "4");
  Json::Value cmd(Json::objectValue);
  cmd["ToDir"] = (base + "/to").toStdString();
  cmd["FromDir"] = (base + "/from").toStdString();
  cmd["IgnoreFileType"].append(".log");
  cmd["IgnoreFolder"].append((base + "/from/skip").toStdString());
  const QString report = SyncFilesByJson(cmd);
  // Only "a.txt" is copied: "b.log" is left out by its type and "skip/c.txt" by its folder, and
  // neither counts as a failure.
  EXPECT_TRUE(report.endsWith(QStringLiteral("同步完毕  成功:1个  失败:0"))) << report.toStdString();
  EXPECT_EQ(Read(base + "/to/a.txt"), "1");
  EXPECT_FALSE(QFile::exists(base + "/to/b.log"));
  // Without a target folder nothing is copied, and the report starts with the format error.
  EXPECT_TRUE(SyncFilesByJson(Json::Value(Json::objectValue)).startsWith(QStringLiteral("命令格式错误,找不到[ToDir]项:\n")));
  // Text that is not valid JSON gives a fixed message instead of a report.
  EXPECT_EQ(RunFileSyncCommands("{"), QStringLiteral("解析命令失败"));
  // "\" separators in FromDir: every target is its own source, so every copy fails.
  Json::Value back(Json::objectValue);
  back["ToDir"] = (base + "/to2").toStdString();
  back["FromDir"] = QString(base + "/from").replace('/', '\\').toStdString();
  EXPECT_TRUE(SyncFilesByJson(back).contains(QStringLiteral("成功:0个")));
}

}  // namespace
}  // namespace penpanel
