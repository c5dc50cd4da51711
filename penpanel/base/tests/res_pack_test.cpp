#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/string_util.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "penpanel/base/qt_zip.h"
#include "penpanel/base/zip_progress.h"

#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <vector>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);
using ResPack = penpanel_test::BaseTest;

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Collects progress posts of one bus name.
class ProgressLog : public ICmdMsgHandler {
 public:
  explicit ProgressLog(QString name) : m_Name(std::move(name)) {}
  void OnCmdMsg(QString name, const CmdMsgParam& param) override {
    if (name == m_Name) posts.push_back(param.jsParam);
  }
  std::vector<Json::Value> posts;

 private:
  QString m_Name;
};

QString MakeArchive(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries) {
  ZipWriter w(path);
  for (const auto& [name, bytes] : entries) w.AddFile(name, bytes);
  w.Close();
  return path;
}

void Drain() {
  penpanel_test::PumpUntil([] { return PendingCmdMsgCount() == 0; });
}

TEST_F(ResPack, MissingArchiveCountsAsOpenButReadsNothing) {
  ZResPack pack;
  EXPECT_FALSE(pack.IsOpen());
  EXPECT_FALSE(pack.Open("/nonexistent/Res.rs"));
  EXPECT_TRUE(pack.IsOpen());
  EXPECT_TRUE(pack.ReadFile("cfg/AppCfg.json").isEmpty());
  EXPECT_TRUE(pack.ReadJson("cfg/AppCfg.json").isNull());
  EXPECT_EQ(pack.LoadImage("x.png"), nullptr);
  EXPECT_TRUE(pack.LoadIcon("x.ico").isNull());
  EXPECT_EQ(pack.GetEntryCount(), 0);
}

TEST_F(ResPack, ReadsEntriesJsonWithBomOrNulAndImages) {
  testing_support::TempDir tmp;
  QImage red(4, 4, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QByteArray png;
  {
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    red.save(&buf, "PNG");
  }
  const QString path = MakeArchive(Q(tmp.path() / "Res.rs"),
                                   {{"cfg/AppCfg.json", QByteArray("{\"a\":1}\0garbage", 15)},
                                    {"bom.json", "\xEF\xBB\xBF{\"b\":2}"},
                                    {"bad.json", "{"},
                                    {"skin/UI/p.png", png},
                                    {"not-image.png", "text"}});
  ZResPack pack(path);
  EXPECT_EQ(pack.ReadJson("cfg/AppCfg.json")["a"].asInt(), 1);
  EXPECT_EQ(pack.ReadJson("bom.json")["b"].asInt(), 2);
  EXPECT_TRUE(pack.ReadJson("bad.json").isNull());
  EXPECT_TRUE(pack.ReadJson("CFG/appcfg.json").isNull());  // names are case-sensitive
  auto image = pack.LoadImage("skin/UI/p.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(4, 4));
  auto notImage = pack.LoadImage("not-image.png");
  ASSERT_NE(notImage, nullptr);
  EXPECT_TRUE(notImage->isNull());
  EXPECT_EQ(pack.GetEntryCount(), 5);
  EXPECT_EQ(pack.GetEntryInfo(0).filePath, "cfg/AppCfg.json");

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ZResPack mem;
  EXPECT_FALSE(mem.OpenFromMemory(nullptr, 3));
  ASSERT_TRUE(mem.OpenFromMemory(bytes.constData(), bytes.size()));
  EXPECT_EQ(mem.GetPath(), "Form Memery");
  EXPECT_EQ(mem.ReadJson("bom.json")["b"].asInt(), 2);
}

TEST_F(ResPack, DamagedArchiveGivesNothingAndNoCrash) {
  testing_support::TempDir tmp;
  const QString path = Q(tmp.path() / "data.rs");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'Z'));
  f.close();
  ZResPack pack;
  EXPECT_FALSE(pack.Open(path));
  EXPECT_TRUE(pack.ReadJson("Lang.json").isNull());
  EXPECT_FALSE(pack.UnzipAll(Q(tmp.path() / "out"), ""));
}

class ResPackBus : public penpanel_test::BaseTest {
 protected:
  InstalledCmdSender m_Bus;
};

TEST_F(ResPackBus, ZipDirAndUnzipRoundTripWithProgress) {
  testing_support::TempDir tmp;
  const QString src = Q(tmp.path() / "src");
  QDir().mkpath(src + "/sub");
  for (const char* name : {"/a.txt", "/b.txt", "/sub/c.txt"}) {
    QFile f(src + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(name);
  }
  ProgressLog zipLog("ZipProgress");
  const QString archive = Q(tmp.path() / "out" / "pack.zip");
  ASSERT_TRUE(ZipDirToFile(src, archive, "ZipProgress"));
  Drain();
  std::vector<int> rates;
  for (const Json::Value& p : zipLog.posts) rates.push_back(p["nCompleteRate"].asInt());
  EXPECT_EQ(rates, (std::vector<int>{33, 66, 100, 100}));
  EXPECT_EQ(zipLog.posts.back()["nStatus"].asInt(), kZipStatusFinished);

  ZResPack pack(archive);
  EXPECT_EQ(pack.ReadFile("sub/c.txt"), "/sub/c.txt");

  ProgressLog unzipLog("UnzipProgress");
  const QString dest = Q(tmp.path() / "unpacked");
  ASSERT_TRUE(UnzipPackToDir(archive, dest, "UnzipProgress"));
  Drain();
  ASSERT_EQ(unzipLog.posts.size(), 4u);
  EXPECT_EQ(UnzipProgress::FromJson(unzipLog.posts[0]).nCompleteRate, 0);
  EXPECT_EQ(UnzipProgress::FromJson(unzipLog.posts[3]).nCompleteRate, 100);
  QFile c(dest + "/sub/c.txt");
  ASSERT_TRUE(c.open(QIODevice::ReadOnly));
  EXPECT_EQ(c.readAll(), "/sub/c.txt");

  QByteArray memory;
  ASSERT_TRUE(ZipBytesToMemory(src, memory, ""));
  ZResPack fromMemory;
  ASSERT_TRUE(fromMemory.OpenFromMemory(memory.constData(), memory.size()));
  EXPECT_EQ(fromMemory.ReadFile("a.txt"), "/a.txt");
}

TEST_F(ResPackBus, EntriesEscapingTheTargetRefuseTheWholeArchive) {
  testing_support::TempDir tmp;
  const QString dest = Q(tmp.path() / "a" / "dest");
  QDir().mkpath(dest);
  struct Row {
    const char* evil;
  } rows[] = {{"../x"}, {"ok/../../x"}, {"/abs/x"}, {"..\\x"}, {"C:/x"}};
  for (const Row& r : rows) {
    const QString archive = MakeArchive(Q(tmp.path() / "evil.zip"), {{"good.txt", "g"}, {r.evil, "bad"}});
    ProgressLog log("Evil");
    EXPECT_FALSE(UnzipPackToDir(archive, dest, "Evil")) << r.evil;
    EXPECT_FALSE(UnzipPackToDir(archive, dest, "")) << r.evil;
    Drain();
    ASSERT_EQ(log.posts.size(), 1u) << r.evil;
    EXPECT_EQ(log.posts[0]["nStatus"].asInt(), kZipStatusFailed);
    EXPECT_FALSE(QFile::exists(Q(tmp.path() / "a" / "x"))) << r.evil;
    EXPECT_FALSE(QFile::exists(Q(tmp.path() / "x"))) << r.evil;
    EXPECT_FALSE(QFile::exists(dest + "/good.txt")) << r.evil;
  }
  EXPECT_TRUE(IsSafeEntryPath("a/b..c/d.txt"));
}

TEST_F(ResPackBus, FolderThatCannotBeCreatedStopsWithStatusTwo) {
  testing_support::TempDir tmp;
  const QString dest = Q(tmp.path() / "dest");
  QDir().mkpath(dest);
  QFile blocker(dest + "/blocked");  // a file where a folder must go
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString archive = MakeArchive(Q(tmp.path() / "p.zip"), {{"blocked/inner.txt", "x"}, {"later.txt", "y"}});
  ProgressLog log("Blocked");
  EXPECT_FALSE(UnzipPackToDir(archive, dest, "Blocked"));
  Drain();
  ASSERT_EQ(log.posts.size(), 1u);
  EXPECT_EQ(log.posts[0]["nStatus"].asInt(), kZipStatusFailed);
  EXPECT_TRUE(QString::fromStdString(log.posts[0]["strErrMsg"].asString()).startsWith("CreateDirectory fail!    strFile:"));
  EXPECT_FALSE(QFile::exists(dest + "/later.txt"));
}

}  // namespace
}  // namespace penpanel
