#include "foundation/log_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "foundation/identity.h"
#include "platform/core/clock.h"
#include "platform/core/environment.h"
#include "platform/core/trusted_folder.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kLogFolderMode = 0755;
constexpr mode_t kLogFileMode = 0644;
constexpr std::string_view kStampPattern = "0000-00-00-00-00-00";  // 0 = a digit

// The stamp at the end of a log file name ("<title><stamp>.txt"), or empty when
// the name is not one of our logs.
std::string_view StampOfLogName(std::string_view name) {
  std::string_view ext = kLogFileExtension;
  if (name.size() < kStampPattern.size() + ext.size() || !name.ends_with(ext)) return {};
  std::string_view stamp = name.substr(name.size() - ext.size() - kStampPattern.size(),
                                       kStampPattern.size());
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
    if (kStampPattern[i] == '0' ? !digit : stamp[i] != kStampPattern[i]) return {};
  }
  return stamp;
}

// Sorted by stamp, not by whole name: in the shared "Log" folder the names
// begin with different program titles.
std::string StampedLogKey(const fs::directory_entry& entry, const std::string& name) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return {};
  std::string_view stamp = StampOfLogName(name);
  return stamp.empty() ? std::string() : std::string(stamp) + name;
}

std::string TxtLogKey(const fs::directory_entry& entry, const std::string& name) {
  std::error_code ec;
  if (entry.is_symlink(ec) || !entry.is_regular_file(ec) || name.starts_with('.')) return {};
  std::string key = name;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!key.ends_with(kLogFileExtension)) return {};
  key += '\0';  // names equal without case: by name
  return key + name;
}

}  // namespace

std::string FormatLogStamp(std::chrono::system_clock::time_point utc) {
  using namespace std::chrono;
  // Whole seconds, rounded down also before 1970.
  const time_t seconds = static_cast<time_t>(floor<std::chrono::seconds>(utc).time_since_epoch().count());
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return {};
  char text[64];
  std::snprintf(text, sizeof text, kLogStampFormat, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

fs::path UserLogBaseDir() {
  const char* state = std::getenv("XDG_STATE_HOME");
  fs::path base;
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr && home[0] == '/' ? home : "/") / ".local/state";
  }
  return base / kBuiltInBrandName;
}

fs::path LogBaseDir(const fs::path& programDir) {
  // An installed program folder belongs to root: the user's logs go to the
  // user's folder. So do they from a folder another user can change (a shared
  // download folder): nobody may steer this process's log writes.
  if (programDir.empty()) return UserLogBaseDir();
  platform::Result<platform::TrustedFolder> folder = platform::TrustedFolder::Open(programDir);
  if (folder && !folder->IsShared() && folder->IsWritable()) return programDir;
  return UserLogBaseDir();
}

fs::path BuildDriverLogPath(const fs::path& programDir) {
  return LogBaseDir(programDir) / kDriverLogFolder /
         (FormatLogStamp(platform::Clock().Now()) + kLogFileExtension);
}

bool HasLogSwitch(const fs::path& folder) {
  // A switch another user could have put there does not count.
  platform::Result<platform::TrustedFolder> trusted = platform::TrustedFolder::Open(folder);
  return trusted && trusted->KindOf(kLogSwitchFileName) == platform::TrustedFolder::Kind::kFile;
}

void DeleteOldLogs(const fs::path& folder, OldLogs which) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  // (age key, file); readdir order means nothing.
  std::vector<std::pair<std::string, fs::path>> logs;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::string key = which == OldLogs::kStamped ? StampedLogKey(*it, name) : TxtLogKey(*it, name);
    if (!key.empty()) logs.emplace_back(std::move(key), it->path());
  }
  if (logs.size() <= kMaxOldLogFiles) return;
  std::sort(logs.begin(), logs.end());
  for (std::size_t i = 0; i + kMaxOldLogFiles < logs.size(); ++i) {
    std::error_code removeEc;
    fs::remove(logs[i].second, removeEc);
  }
}

CLogFile::CLogFile(LogStyle style)
    : CLogFile(platform::ExecutableDir(), platform::ExecutablePath().stem().string(), style) {}

CLogFile::CLogFile(fs::path programDir, std::string exeTitle, LogStyle style)
    : m_ProgramDir(std::move(programDir)), m_ExeTitle(std::move(exeTitle)), m_Style(style) {}

CLogFile::~CLogFile() = default;

bool CLogFile::IsLogEnabled() const { return HasLogSwitch(m_ProgramDir) || HasLogSwitch(UserLogBaseDir()); }

bool CLogFile::Open(const fs::path& path, bool defaultName, bool force) {
  if (!force && !IsLogEnabled()) return false;
  std::lock_guard lock(m_Lock);
  if (m_File) return true;

  fs::path file = path;
  if (defaultName) {
    file = LogBaseDir(m_ProgramDir) / kLogFolderName /
           (m_ExeTitle + FormatLogStamp(platform::Clock().Now()) + kLogFileExtension);
  }
  std::error_code ec;
  file = fs::absolute(file, ec);
  if (ec || !file.has_filename()) return false;
  // Every level made and checked: a log written through another user's
  // folder or link could land in any file this process may write.
  platform::Result<platform::TrustedFolder> folder = platform::TrustedFolder::Make(file.parent_path(), kLogFolderMode);
  if (!folder) return false;
  DeleteOldLogs(folder->Path());
  // Append: a second run within the same second shares the name and must not
  // wipe the first run's lines.
  platform::Result<std::FILE*> opened =
      folder->OpenAppend(file.filename().string(), kLogFileMode, m_Style.emptyExisting);
  if (!opened) return false;
  m_File.reset(*opened);
  m_Path = file;
  return true;
}

bool CLogFile::WriteLog(std::string_view text) { return WriteLogA(text); }

bool CLogFile::WriteLogA(std::string_view text) {
  // The stamp is taken before the lock: lines of different threads may appear
  // slightly out of time order, never mixed.
  std::string line = FormatLogStamp(platform::Clock().Now());
  line += ':';
  line += text;
  line += "\r\n";
  std::lock_guard lock(m_Lock);
  if (!m_File) return false;
  std::fwrite(line.data(), 1, line.size(), m_File.get());
  std::fflush(m_File.get());
  return true;
}

void CLogFile::DeleteOldLogs(const fs::path& folder) const { foundation::DeleteOldLogs(folder, m_Style.oldLogs); }

bool CLogFile::IsOpen() const {
  std::lock_guard lock(m_Lock);
  return m_File != nullptr;
}

fs::path CLogFile::FilePath() const {
  std::lock_guard lock(m_Lock);
  return m_Path;
}

CLogFile& LogFile() {
  static CLogFile* const instance = new CLogFile();
  return *instance;
}

void Log(std::string_view line) { LogFile().WriteLog(line); }

}  // namespace foundation
