#include "platform/core/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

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

namespace {

// ReadWholeFile; with `ownOnly`, a link at the name is not followed and the
// file must belong to this user.
Result<std::string> ReadFileWhole(const fs::path& path, uint64_t maxBytes, bool ownOnly) {
  // Without blocking: a path may name a FIFO or a device, which are refused.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (ownOnly ? O_NOFOLLOW : 0));
  if (fd < 0) return LastSysError("open " + path.string());
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    SysError error = LastSysError("stat " + path.string());
    close(fd);
    return error;
  }
  if (ownOnly && st.st_uid != geteuid()) {
    close(fd);
    return SysError{EPERM, "read " + path.string() + ": another user's file"};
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

}  // namespace

Result<std::string> ReadWholeFile(const fs::path& path, uint64_t maxBytes) {
  return ReadFileWhole(path, maxBytes, false);
}

Result<std::string> ReadOwnFile(const fs::path& path, uint64_t maxBytes) { return ReadFileWhole(path, maxBytes, true); }

bool IsPathOwnedHere(const fs::path& path) {
  const uid_t me = geteuid();
  const auto ours = [me](const struct stat& st) { return st.st_uid == me || st.st_uid == 0; };
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  if (ec) return false;
  fs::path at;
  for (const fs::path& part : full.lexically_normal()) {
    at /= part;
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0) return errno == ENOENT;  // the rest is made by the caller
    if (!ours(st)) return false;
    if (S_ISLNK(st.st_mode) && (stat(at.c_str(), &st) != 0 || !ours(st))) return false;
  }
  return true;
}

Result<void> ReplaceFileAtomically(const fs::path& path, std::string_view data, Durability durability) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) return SysError{EINVAL, "replace " + path.string()};
  // Writers killed mid-write leave their temporary files behind.
  RemoveStaleTempFiles(path);
  std::random_device rd;
  fs::path tmp = path;
  tmp += kTempMark + std::to_string(getpid()) + "-" + std::to_string(rd());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return LastSysError("create " + tmp.string());
  // The first step that fails names the error.
  std::optional<SysError> failed;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed = n < 0 ? LastSysError("write " + tmp.string()) : SysError{EIO, "write " + tmp.string()};
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (durability == Durability::Synced && !failed && fsync(fd) != 0) failed = LastSysError("fsync " + tmp.string());
  if (close(fd) != 0 && !failed) failed = LastSysError("close " + tmp.string());
  if (!failed && rename(tmp.c_str(), path.c_str()) != 0) failed = LastSysError("rename to " + path.string());
  if (failed) {
    unlink(tmp.c_str());
    return *failed;
  }
  return {};
}

Result<void> SyncFile(const fs::path& path) {
  for (const fs::path& p : {path, path.parent_path().empty() ? fs::path(".") : path.parent_path()}) {
    const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LastSysError("open " + p.string());
    const bool ok = fsync(fd) == 0;
    const SysError error = LastSysError("fsync " + p.string());
    close(fd);
    if (!ok) return error;
  }
  return {};
}

bool CanCreateIn(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path existing = dir;
  while (!existing.empty() && !std::filesystem::exists(existing, ec) && existing != existing.parent_path())
    existing = existing.parent_path();
  return !existing.empty() && std::filesystem::is_directory(existing, ec) && ::access(existing.c_str(), W_OK) == 0;
}

}  // namespace platform
