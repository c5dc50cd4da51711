#include "penpanel/base/log_file.h"

#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace penpanel {
namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

TEST(LogFile, WithoutSwitchOrForceNothingIsOpened) {
  testing_support::TempDir tmp;
  ZLogFile log;
  EXPECT_FALSE(log.Open(Q(tmp.path() / "Log" / "a.txt"), false));
  EXPECT_FALSE(log.WriteLog("x"));
  EXPECT_FALSE(QDir(Q(tmp.path() / "Log")).exists());
}

TEST(LogFile, LinesAreStampedUtf8WithCrLfAndOldLogsPruned) {
  testing_support::TempDir tmp;
  const QString dir = Q(tmp.path() / "Log");
  QDir().mkpath(dir);
  for (int i = 0; i < 25; ++i) {
    QFile f(dir + QString("/app2020-01-01-00-00-%1.txt").arg(i, 2, 10, QChar('0')));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ZLogFile log;
  const QString path = dir + "/app2030-01-01-00-00-00.txt";
  ASSERT_TRUE(log.Open(path, true));
  EXPECT_TRUE(log.Open(Q(tmp.path() / "other.txt"), true));  // keeps the first file
  EXPECT_EQ(log.GetFileName(), path);
  EXPECT_EQ(QDir(dir).entryList({"*.txt"}, QDir::Files).size(), 21);
  EXPECT_FALSE(QFile::exists(dir + "/app2020-01-01-00-00-04.txt"));
  EXPECT_TRUE(QFile::exists(dir + "/app2020-01-01-00-00-05.txt"));

  EXPECT_TRUE(log.WriteLog(QStringLiteral("中") + QChar(0) + "cut"));
  EXPECT_TRUE(log.WriteLogA(std::string("raw\0bytes", 9)));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray all = f.readAll();
  const QList<QByteArray> lines = all.split('\n');
  ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest
  const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d:");
  EXPECT_TRUE(stamp.match(QString::fromLatin1(lines[0])).hasMatch());
  EXPECT_TRUE(lines[0].endsWith(QByteArray("\xE4\xB8\xAD\r")));  // UTF-8, cut at the NUL
  EXPECT_TRUE(lines[1].endsWith(QByteArray("raw\0bytes\r", 10)));
}

}  // namespace
}  // namespace penpanel
