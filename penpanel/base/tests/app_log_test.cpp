#include "penpanel/base/app_log.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace penpanel {
namespace {

using LogFile = penpanel_test::BaseTest;

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

TEST_F(LogFile, WithoutSwitchOrForceNothingIsOpened) {
  testing_support::TempDir tmp;
  ZLogFile log;
  EXPECT_FALSE(log.Open(Q(tmp.path() / "Log" / "a.txt"), false));
  EXPECT_FALSE(log.WriteLog("x"));
  EXPECT_FALSE(QDir(Q(tmp.path() / "Log")).exists());
}

TEST_F(LogFile, LinesAreStampedUtf8WithCrLfAndOldLogsPruned) {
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

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The local stamps ("yyyy-MM-dd-hh-mm-ss") of every second from `from` to now.
QStringList StampsSince(const QDateTime& from) {
  QStringList stamps;
  for (QDateTime t = from; t <= QDateTime::currentDateTime().addSecs(1); t = t.addSecs(1))
    stamps << t.toString("yyyy-MM-dd-hh-mm-ss");
  return stamps;
}

// The default place and name, and the bytes of a line: the local start time
// in both, UTF-8 text and CR LF; an existing file of the name is emptied.
TEST_F(LogFile, DefaultNameAndLineBytes) {
  testing_support::TempDir tmp;
  const QString oldName = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName("penpanel");
  const QDateTime start = QDateTime::currentDateTime().addMSecs(-QDateTime::currentDateTime().time().msec());
  {
    ZLogFile log;
    ASSERT_TRUE(log.Open(QString(), true));
    const QString name = log.GetFileName();
    const QString dir = DataHome() + "/Log";
    const QStringList stamps = StampsSince(start);
    EXPECT_TRUE(stamps.contains(name.mid(dir.size() + 1 + 8, 19))) << name.toStdString();
    EXPECT_EQ(name, dir + "/penpanel" + name.mid(dir.size() + 1 + 8, 19) + ".txt");

    ASSERT_TRUE(log.WriteLog(QStringLiteral("版本 ü")));
    const QByteArray bytes = ReadBytes(name);
    ASSERT_EQ(bytes.size(), 19 + 1 + 9 + 2) << bytes.toStdString();
    EXPECT_TRUE(StampsSince(start).contains(QString::fromLatin1(bytes.left(19))));
    EXPECT_EQ(bytes.mid(19), QByteArray(":\xE7\x89\x88\xE6\x9C\xAC \xC3\xBC\r\n"));
  }
  {
    const QString path = Q(tmp.path() / "again.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an earlier run\r\n");
    f.close();
    ZLogFile log;
    ASSERT_TRUE(log.Open(path, true));
    log.WriteLogA("x");
    EXPECT_EQ(ReadBytes(path).mid(19), QByteArray(":x\r\n"));
  }
  QCoreApplication::setApplicationName(oldName);
}

// Old logs are every visible "*.txt" file in any letter case, symbolic links
// and folders aside, oldest first by name without regard to case.
TEST_F(LogFile, OldLogsAreTextFilesByNameWithoutCase) {
  testing_support::TempDir tmp;
  const QString dir = Q(tmp.path() / "Log");
  QDir().mkpath(dir + "/folder.txt");
  QStringList files{"penpanel2024-01-01-00-00-00_77.txt", "Z.TXT", ".hidden.txt", "notes.log"};
  for (int i = 0; i < 20; ++i) files << QString("y%1.txt").arg(i, 2, 10, QChar('0'));
  for (const QString& name : files) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::link(dir + "/notes.log", dir + "/link.txt"));
  ZLogFile log;
  ASSERT_TRUE(log.Open(dir + "/penpanel2030-01-01-00-00-00.txt", true));
  QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  left.sort();
  QStringList expected{".hidden.txt", "Z.TXT", "folder.txt", "link.txt", "notes.log",
                       "penpanel2030-01-01-00-00-00.txt"};
  for (int i = 1; i < 20; ++i) expected << QString("y%1.txt").arg(i, 2, 10, QChar('0'));
  expected.sort();
  EXPECT_EQ(left, expected);
}

// Logging is switched on by "LogConfig.txt" in the program folder.
TEST_F(LogFile, SwitchFileInTheProgramFolder) {
  testing_support::TempDir program;
  SetAppDirPath(Q(program.path()));
  EXPECT_FALSE(IsLogEnabled());
  QFile sw(Q(program.path() / "LogConfig.txt"));
  ASSERT_TRUE(sw.open(QIODevice::WriteOnly));
  sw.close();
  EXPECT_TRUE(IsLogEnabled());
  ZLogFile log;
  EXPECT_TRUE(log.Open(Q(program.path() / "Log" / "a.txt"), false));
  EXPECT_TRUE(log.WriteLog("y"));
}

}  // namespace
}  // namespace penpanel
