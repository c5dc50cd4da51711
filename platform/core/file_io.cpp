#include "platform/core/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMark = ".tmp";

// "<name>.tmp<pid>-<number>": the pid of the writer, or 0 when `entry` is not
// a temporary file of `name`.
pid_t TempFileWriter(const std::string& entry, const std::string& name) {
  const std::string prefix = name + kTempMark;
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const size_t dash = entry.find('-', prefix.size());
  if (dash == std::string::npos || dash == prefix.size() || dash + 1 == entry.size()) return 0;
  const auto digits = [&](size_t from, size_t to, size_t most) {
    for (size_t i = from; i < to; ++i)
      if (entry[i] < '0' || entry[i] > '9') return false;
    return to - from <= most;
  };
  if (!digits(prefix.size(), dash, 9) || !digits(dash + 1, entry.size(), 10)) return 0;
  return static_cast<pid_t>(std::stol(entry.substr(prefix.size(), dash - prefix.size())));
}

bool IsProcessGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

void RemoveStaleTempFiles(const fs::path& path) {
  const std::string name = path.filename().string();
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string file = entry.path().filename().string();
    const pid_t writer = TempFileWriter(file, name);
    if (writer <= 0 || !IsProcessGone(writer)) continue;
    struct stat st {};
    // Only our own regular files: a shared folder may hold others' files.
    if (lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    unlink(entry.path().c_str());
  }
}

Result<std::string> ReadWholeFile(const fs::path& path, uint64_t maxBytes) {
  // Without blocking: a path may name a FIFO or a device, which are refused.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LastSysError("open " + path.string());
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    SysError error = LastSysError("stat " + path.string());
    close(fd);
    return error;
  }
  if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
    close(fd);
    return SysError{!S_ISREG(st.st_mode) ? EINVAL : EFBIG, "read " + path.string()};
  }
  std::string data;
  data.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  int readError = 0;
  while (done < data.size()) {
    ssize_t n = read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  // A file that shrank while it was read is not read whole either.
  if (done != data.size()) return SysError{readError ? readError : EIO, "read " + path.string()};
  return data;
}

PendingFile::PendingFile(fs::path target, fs::path temp, int fd, Sync sync)
    : m_Target(std::move(target)), m_Temp(std::move(temp)), m_Fd(fd), m_Sync(sync) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_Target(std::move(other.m_Target)), m_Temp(std::move(other.m_Temp)), m_Fd(other.m_Fd), m_Sync(other.m_Sync) {
  other.m_Fd = -1;
  other.m_Temp.clear();
}

PendingFile::~PendingFile() {
  if (m_Fd >= 0) close(m_Fd);
  if (!m_Temp.empty()) unlink(m_Temp.c_str());
}

Result<PendingFile> PendingFile::Create(const fs::path& path, unsigned mode, Sync sync) {
  std::random_device rd;
  constexpr int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    fs::path tmp = path;
    tmp += kTempMark + std::to_string(getpid()) + "-" + std::to_string(rd());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) return PendingFile(path, tmp, fd, sync);
    if (errno != EEXIST) return LastSysError("create " + tmp.string());
  }
  return SysError{EEXIST, "create a temporary file for " + path.string()};
}

Result<void> PendingFile::Write(std::string_view data) {
  if (m_Fd < 0) return SysError{EBADF, "write " + m_Temp.string()};
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(m_Fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastSysError("write " + m_Temp.string());
    if (n == 0) return SysError{EIO, "write " + m_Temp.string()};
    done += static_cast<size_t>(n);
  }
  return {};
}

Result<void> PendingFile::Close() {
  if (m_Fd < 0) return {};
  // The first step that fails names the error.
  std::optional<SysError> failed;
  if (m_Sync == Sync::kDurable && fsync(m_Fd) != 0) failed = LastSysError("fsync " + m_Temp.string());
  if (close(m_Fd) != 0 && !failed) failed = LastSysError("close " + m_Temp.string());
  m_Fd = -1;
  if (failed) return *failed;
  return {};
}

Result<void> PendingFile::Commit() {
  if (m_Temp.empty()) return SysError{EBADF, "commit to " + m_Target.string()};
  if (Result<void> closed = Close(); !closed) return closed;
  if (rename(m_Temp.c_str(), m_Target.c_str()) != 0) return LastSysError("rename to " + m_Target.string());
  m_Temp.clear();
  return {};
}

Result<void> ReplaceFileAtomically(const fs::path& path, std::string_view data, unsigned mode) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) return SysError{EINVAL, "replace " + path.string()};
  // Writers killed mid-write leave their temporary files behind.
  RemoveStaleTempFiles(path);
  Result<PendingFile> file = PendingFile::Create(path, mode);
  if (!file) return file.error();
  if (Result<void> wrote = file->Write(data); !wrote) return wrote;
  return file->Commit();
}

}  // namespace platform
