#pragma once
// Penpanel's log: one file per run, only when "LogConfig.txt" exists in the
// program folder (or when forced); every line a local date-time stamp, the
// text and CR LF, in UTF-8. The newest 20 logs of the folder are kept.

#include <QFile>
#include <QMutex>
#include <QString>

#include <string>

namespace penpanel {

inline constexpr const char* kLogSwitchFile = "LogConfig.txt";
inline constexpr int kLogKeepCount = 20;
inline constexpr const char* kLogStampPattern = "yyyy-MM-dd-hh-mm-ss:";
inline constexpr const char* kLogNamePattern = "yyyy-MM-dd-hh-mm-ss";

class ZLogFile {
 public:
  ZLogFile() = default;
  ~ZLogFile();
  ZLogFile(const ZLogFile&) = delete;
  ZLogFile& operator=(const ZLogFile&) = delete;

  // An empty path means "<generic data>/Log/<app name><start time>.txt".
  bool Open(QString path, bool force);
  bool WriteLog(const QString& text);          // cut at the first NUL
  bool WriteLogA(const std::string& text);     // 8-bit bytes as they are
  bool WriteLogW(const std::wstring& text);
  QString GetFileName() const;

 private:
  QFile m_File;
  QMutex m_WriteMutex;  // keeps each line's bytes together
};

// The process's log.
ZLogFile& TheLogFile();

bool IsLogEnabled();
// Keeps the last 20 "*.txt" files of the folder in case-insensitive name order.
void DeleteOldLogs(const QString& folder);

}  // namespace penpanel
