#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/core/file_io.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Tries a few names: another writer may hold one.
constexpr int kCreateTries = 8;
constexpr size_t kCopyChunk = 1 << 16;

}  // namespace

AtomicFile::AtomicFile(fs::path target, fs::path temp, int fd, mode_t mode, Sync sync)
    : m_Target(std::move(target)), m_Temp(std::move(temp)), m_Fd(fd), m_Mode(mode), m_Sync(sync) {}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (m_Fd >= 0) ::close(m_Fd);
  m_Fd = -1;
  if (!m_Temp.empty()) ::unlink(m_Temp.c_str());
  m_Temp.clear();
}

platform::Result<std::unique_ptr<AtomicFile>> AtomicFile::Create(const fs::path& target, mode_t mode, Sync sync) {
  platform::RemoveStaleTempFiles(target);
  std::random_device random;
  platform::SysError last = platform::Refusal("create a temporary file for " + target.string());
  for (int i = 0; i < kCreateTries; ++i) {
    fs::path temp = target;
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random());
    // O_EXCL with O_CREAT never opens an existing name, a link included.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return std::unique_ptr<AtomicFile>(new AtomicFile(target, temp, fd, mode, sync));
    last = platform::LastSysError("create " + temp.string());
    if (errno != EEXIST) break;
  }
  return last;
}

platform::Result<void> AtomicFile::Write(std::string_view data) {
  if (m_Fd < 0) return platform::Refusal("write " + m_Temp.string() + ": already closed");
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(m_Fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      platform::SysError error = n < 0 ? platform::LastSysError("write " + m_Temp.string())
                                       : platform::SysError{EIO, "write " + m_Temp.string()};
      Discard();
      return error;
    }
    done += static_cast<size_t>(n);
  }
  return {};
}

platform::Result<void> AtomicFile::Close() {
  if (m_Fd < 0) return m_Temp.empty() ? platform::Refusal("close " + m_Target.string() + ": already done") : platform::Result<void>();
  platform::Result<void> result;
  if (::fchmod(m_Fd, m_Mode) != 0) result = platform::LastSysError("chmod " + m_Temp.string());
  if (result && m_Sync == Sync::kDurable && ::fsync(m_Fd) != 0) result = platform::LastSysError("fsync " + m_Temp.string());
  const int fd = m_Fd;
  m_Fd = -1;
  if (::close(fd) != 0 && result) result = platform::LastSysError("close " + m_Temp.string());
  if (!result) Discard();
  return result;
}

platform::Result<void> AtomicFile::Commit() {
  if (m_Temp.empty()) return platform::Refusal("commit to " + m_Target.string() + ": already done");
  if (platform::Result<void> closed = Close(); !closed) return closed;
  if (::rename(m_Temp.c_str(), m_Target.c_str()) != 0) {
    platform::SysError error = platform::LastSysError("rename to " + m_Target.string());
    Discard();
    return error;
  }
  m_Temp.clear();
  return {};
}

platform::Result<void> CopyFileAtomically(const fs::path& source, const fs::path& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return platform::LastSysError("open " + source.string());
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    platform::SysError error = platform::LastSysError("stat " + source.string());
    ::close(in);
    return error;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(in);
    return platform::SysError{EINVAL, "copy " + source.string() + ": not a regular file"};
  }
  auto file = AtomicFile::Create(target, st.st_mode & 07777);
  if (!file) {
    ::close(in);
    return file.error();
  }
  std::string chunk(kCopyChunk, '\0');
  for (;;) {
    ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      platform::SysError error = platform::LastSysError("read " + source.string());
      ::close(in);
      return error;
    }
    if (n == 0) break;
    if (auto written = (*file)->Write(std::string_view(chunk.data(), static_cast<size_t>(n))); !written) {
      ::close(in);
      return written.error();
    }
  }
  ::close(in);
  return (*file)->Commit();
}

}  // namespace platform
