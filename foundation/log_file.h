#pragma once
// CLogFile: the per-run text log of a program of the suite. It exists only when
// the switch file "LogConfig.txt" lies in the program folder (or in the user's
// log folder, below); otherwise nothing is written anywhere. Any thread may
// write; each line is written and flushed whole under the log lock, so lines
// never interleave and a crash loses none.
//
// Logs go below the program folder when this process may write there, and
// otherwise below the user's log folder $XDG_STATE_HOME/<brand> (default
// ~/.local/state/<brand>), with the same layout ("Log/Driver/<stamp>.txt",
// "Log/<title><stamp>.txt").

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace foundation {

inline constexpr const char* kLogSwitchFileName = "LogConfig.txt";
inline constexpr const char* kLogFolderName = "Log";          // default-name form
inline constexpr const char* kDriverLogFolder = "Log/Driver";  // Penhost's logs
inline constexpr const char* kLogStampFormat = "%d-%02d-%02d-%02d-%02d-%02d";
inline constexpr const char* kLogFileExtension = ".txt";
inline constexpr std::size_t kMaxOldLogFiles = 20;
// The stamp of `utc` in the local time zone, "2024-03-01-09-05-07".
std::string FormatLogStamp(std::chrono::system_clock::time_point utc);

// The user's log folder: $XDG_STATE_HOME/<brand>, or ~/.local/state/<brand>
// when the variable is unset or not an absolute path.
std::filesystem::path UserLogBaseDir();
// Where the logs of a program in `programDir` go: `programDir` when this
// process may write there, else UserLogBaseDir().
std::filesystem::path LogBaseDir(const std::filesystem::path& programDir);

// <log base of programDir>/Log/Driver/<stamp of the process clock's now>.txt
std::filesystem::path BuildDriverLogPath(const std::filesystem::path& programDir);

// True when `folder` holds "LogConfig.txt" as a regular file.
bool HasLogSwitch(const std::filesystem::path& folder);

// Which files of a log folder are old logs, and their age order.
enum class OldLogs {
  kStamped,    // "<any title><stamp>.txt", oldest by stamp
  kTxtByName,  // every visible "*.txt" file in any letter case, no symbolic link, oldest by name without case
};
// Keeps the kMaxOldLogFiles newest old logs of `folder`; other files are left alone.
void DeleteOldLogs(const std::filesystem::path& folder, OldLogs which);

// What differs between the programs' logs; the defaults are the suite's.
struct LogStyle {
  OldLogs oldLogs = OldLogs::kStamped;
  bool emptyExisting = false;  // an existing file of the log's name is emptied, not appended to
};

class CLogFile {
 public:
  // The running executable's folder and file title.
  explicit CLogFile(LogStyle style = {});
  // A given program folder and executable title (the default-name form uses both).
  CLogFile(std::filesystem::path programDir, std::string exeTitle, LogStyle style = {});
  ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // True when the program folder or the user's log folder holds
  // "LogConfig.txt" as a regular file.
  bool IsLogEnabled() const;

  // Opens the log of this run at `path` (its folder created with parents), or,
  // with `defaultName`, at <log base>/Log/<exe title><stamp>.txt. Without
  // the switch file and without `force` there is no log. True when open; a
  // second call keeps the file already open. Keeps the folder to the newest
  // logs first. An existing file of the same name (two runs within a second)
  // is appended to, not emptied (unless the style says so).
  bool Open(const std::filesystem::path& path, bool defaultName = false, bool force = false);

  // Appends "<stamp>:<text>\r\n". False, and nothing written, while the log is
  // not open; write errors are swallowed. Text is UTF-8, which is also the
  // log's code page here, so both forms write the text's bytes unchanged.
  bool WriteLog(std::string_view text);
  bool WriteLogA(std::string_view text);

  // DeleteOldLogs of `folder` with this log's style.
  void DeleteOldLogs(const std::filesystem::path& folder) const;

  bool IsOpen() const;
  std::filesystem::path FilePath() const;  // empty while closed

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  const std::filesystem::path m_ProgramDir;
  const std::string m_ExeTitle;
  const LogStyle m_Style;
  mutable std::mutex m_Lock;  // guards m_File and m_Path
  std::unique_ptr<std::FILE, FileCloser> m_File;
  std::filesystem::path m_Path;
};

// The process's log, created on first use for the running executable. It is
// never destroyed, so objects that log while the process ends always find it;
// every line is already flushed.
CLogFile& LogFile();

// The one way a program writes a line to its log: LogFile().WriteLog(line).
// Callers of platform/ log a failed platform::Result here, with its Text().
void Log(std::string_view line);

}  // namespace foundation
