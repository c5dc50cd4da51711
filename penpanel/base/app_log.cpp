/*
 * Wraps foundation's log file with Penpanel's conventions: the switch that allows logging, the
 * default file name and the conversion of Qt text to UTF-8. Open decides whether there is a log at
 * all; the writers only pass their text on and do not ask the switch again.
 */
#include "penpanel/base/app_log.h"

#include "penpanel/base/app_dirs.h"
#include "platform/core/clock.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <filesystem>

namespace penpanel {
namespace {

constexpr foundation::LogStyle kPenpanelLogStyle{foundation::OldLogs::kTxtByName, true};

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

}  // namespace

ZLogFile::ZLogFile() : m_Log(kPenpanelLogStyle) {}

ZLogFile::~ZLogFile() = default;

bool ZLogFile::Open(QString path, bool force) {
  if (!IsLogEnabled() && !force) return false;
  // While a log is open, another Open succeeds without looking at `path`.
  if (m_Log.IsOpen()) return true;
  if (path.isEmpty()) {
    path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Log/") +
           QCoreApplication::applicationName() +
           QString::fromStdString(foundation::FormatLogStamp(platform::Clock().Now())) +
           QString::fromLatin1(foundation::kLogFileExtension);
  }
  return m_Log.Open(ToPath(path), false, true);
}

bool ZLogFile::WriteLog(const QString& text) {
  // The text ends at its first NUL; the line still ends with CR LF.
  const int nul = text.indexOf(QChar(0));
  // "ab", NUL, "cd" is written as "ab". The bytes stay in a named local because the view passed on
  // does not own them.
  const QByteArray utf8 = (nul < 0 ? text : text.left(nul)).toUtf8();
  return m_Log.WriteLog(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

bool ZLogFile::WriteLogA(const std::string& text) { return m_Log.WriteLogA(text); }

// Goes through WriteLog and is cut at a NUL too.
bool ZLogFile::WriteLogW(const std::wstring& text) { return WriteLog(QString::fromStdWString(text)); }

QString ZLogFile::GetFileName() const { return QString::fromStdString(m_Log.FilePath().string()); }

namespace {
ServiceSlot<ZLogFile> g_Log("the log file");
}  // namespace

void InstallLogFile(ZLogFile* log) { g_Log.Install(log); }

ZLogFile& TheLogFile() { return g_Log.Get(); }

ZLogFile* FindLogFile() { return g_Log.Find(); }

// An installed program folder belongs to root: the user turns logging on in the user's log folder.
bool IsLogEnabled() {
  // Looked up at each call, so a switch file added during the run counts from the next Open.
  return foundation::HasLogSwitch(ToPath(GetAppDir())) || foundation::HasLogSwitch(foundation::UserLogBaseDir());
}

void DeleteOldLogs(const QString& folder) { foundation::DeleteOldLogs(ToPath(folder), foundation::OldLogs::kTxtByName); }

}  // namespace penpanel
