#include "penpanel/base/log_file.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/path_util.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

namespace penpanel {
namespace {

constexpr char kLineEnd[] = "\r\n";

QString Stamp() { return QDateTime::currentDateTime().toString(QString(kLogStampPattern)); }

}  // namespace

ZLogFile::~ZLogFile() { m_File.close(); }

bool ZLogFile::Open(QString path, bool force) {
  if (!IsLogEnabled() && !force) return false;
  if (m_File.isOpen()) return true;
  if (!path.isEmpty()) {
    if (!CreateDirRecursive(GetParentDirPath(path))) return false;
  } else {
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Log");
    if (!CreateDirRecursive(dir)) return false;
    path = dir + QChar('/') + QCoreApplication::applicationName() +
           QDateTime::currentDateTime().toString(QString(kLogNamePattern)) + QStringLiteral(".txt");
  }
  DeleteOldLogs(path.left(path.lastIndexOf(QChar('/'))));
  m_File.setFileName(path);
  return m_File.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool ZLogFile::WriteLog(const QString& text) {
  if (!m_File.isOpen()) return false;
  // The text ends at its first NUL; the line still ends with CR LF.
  const int nul = text.indexOf(QChar(0));
  const QString line = Stamp() + (nul < 0 ? text : text.left(nul)) + QString::fromLatin1(kLineEnd);
  const QByteArray utf8 = line.toUtf8();
  QMutexLocker lock(&m_WriteMutex);
  m_File.write(utf8);
  m_File.flush();
  return true;
}

bool ZLogFile::WriteLogA(const std::string& text) {
  if (!m_File.isOpen()) return false;
  const QByteArray stamp = Stamp().toUtf8();
  QMutexLocker lock(&m_WriteMutex);
  m_File.write(stamp);
  m_File.write(text.data(), static_cast<qint64>(text.size()));
  m_File.write(kLineEnd, 2);
  m_File.flush();
  return true;
}

bool ZLogFile::WriteLogW(const std::wstring& text) { return WriteLog(QString::fromStdWString(text)); }

QString ZLogFile::GetFileName() const { return m_File.fileName(); }

ZLogFile& TheLogFile() {
  static ZLogFile log;
  return log;
}

bool IsLogEnabled() { return QFileInfo::exists(GetAppDir() + QChar('/') + QString(kLogSwitchFile)); }

void DeleteOldLogs(const QString& folder) {
  if (!IsDir(folder)) return;
  const QFileInfoList logs = QDir(folder).entryInfoList(
      {QStringLiteral("*.txt")}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
  for (int i = 0; i + kLogKeepCount < logs.size(); ++i) QFile::remove(logs[i].absoluteFilePath());
}

}  // namespace penpanel
