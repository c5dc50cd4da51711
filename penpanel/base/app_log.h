#pragma once
// Penpanel's log over foundation's: one file per run, only when
// "LogConfig.txt" exists in the program folder or in the user's log folder
// (foundation::UserLogBaseDir), or when forced; every line a
// local date-time stamp, the text and CR LF, in UTF-8. The newest 20 "*.txt"
// files of the folder are kept, oldest by name.

#include "foundation/log_file.h"
#include "penpanel/base/installed_service.h"

#include <QString>

#include <string>

namespace penpanel {

inline constexpr const char* kLogSwitchFile = foundation::kLogSwitchFileName;
inline constexpr int kLogKeepCount = static_cast<int>(foundation::kMaxOldLogFiles);
inline constexpr const char* kLogStampPattern = "yyyy-MM-dd-hh-mm-ss:";
inline constexpr const char* kLogNamePattern = "yyyy-MM-dd-hh-mm-ss";

class ZLogFile {
 public:
  ZLogFile();
  ~ZLogFile();
  ZLogFile(const ZLogFile&) = delete;
  ZLogFile& operator=(const ZLogFile&) = delete;

  // An empty path means "<generic data>/Log/<app name><start time>.txt". An
  // existing file of the name is emptied.
  bool Open(QString path, bool force);
  bool WriteLog(const QString& text);          // cut at the first NUL
  bool WriteLogA(const std::string& text);     // 8-bit bytes as they are
  bool WriteLogW(const std::wstring& text);
  QString GetFileName() const;  // empty while closed

 private:
  foundation::CLogFile m_Log;
};

// The process's log: the installed one (see installed_service.h).
void InstallLogFile(ZLogFile* log);
ZLogFile& TheLogFile();
ZLogFile* FindLogFile();  // null while none is installed
using InstalledLogFile = ScopedService<ZLogFile, &InstallLogFile>;

bool IsLogEnabled();
// Keeps the last 20 "*.txt" files of the folder in case-insensitive name order.
void DeleteOldLogs(const QString& folder);

}  // namespace penpanel
