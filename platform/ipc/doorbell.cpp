#include "platform/ipc/doorbell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ipc/named_section.h"
#include "platform/ipc/object_files.h"

namespace platform {
namespace {

constexpr const char* kBellSuffix = ".bell";

}  // namespace

Result<std::unique_ptr<Doorbell>> Doorbell::Create(const std::string& kernelName) {
  return OpenFifo(kernelName, true);
}

Result<std::unique_ptr<Doorbell>> Doorbell::Open(const std::string& kernelName) {
  return OpenFifo(kernelName, false);
}

Result<std::unique_ptr<Doorbell>> Doorbell::OpenFifo(const std::string& kernelName, bool create) {
  const std::string context = "doorbell " + kernelName;
  if (!IsValidObjectName(kernelName)) return SysError{EINVAL, context};
  const std::filesystem::path dir = ObjectDir(kSectionDir, create);
  if (dir.empty() || !dir.is_absolute()) return SysError{EACCES, context};
  const std::filesystem::path path = dir / (kernelName + kBellSuffix);
  if (create && ::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) return LastSysError("mkfifo " + path.string());
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.Valid()) return LastSysError("open " + path.string());
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return LastSysError("fstat " + path.string());
  // Only our own FIFO: anything else under the name is not written to or waited on.
  if (!S_ISFIFO(st.st_mode) || st.st_uid != ::geteuid()) return SysError{EPERM, "open " + path.string()};
  UniqueFd wake;
  if (create) {
    wake.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.Valid()) return LastSysError("eventfd for " + context);
  }
  return std::unique_ptr<Doorbell>(new Doorbell(std::move(fd), std::move(wake)));
}

Result<bool> Doorbell::Wait() {
  if (!m_Wake.Valid()) return SysError{EBADF, "wait on a sender's doorbell"};
  pollfd fds[2] = {{m_Fd.Get(), POLLIN, 0}, {m_Wake.Get(), POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return LastSysError("poll doorbell");
    }
    if (fds[1].revents) {
      uint64_t count = 0;
      (void)!::read(m_Wake.Get(), &count, sizeof count);
      return false;
    }
    if (fds[0].revents & POLLIN) {
      Drain();
      return true;
    }
    if (fds[0].revents) return SysError{EIO, "doorbell FIFO"};
  }
}

void Doorbell::Interrupt() {
  if (!m_Wake.Valid()) return;
  const uint64_t one = 1;
  (void)!::write(m_Wake.Get(), &one, sizeof one);
}

bool Doorbell::Drain() {
  bool rung = false;
  char buf[64];
  for (;;) {
    const ssize_t n = ::read(m_Fd.Get(), buf, sizeof buf);
    if (n > 0) {
      rung = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return rung;
  }
}

Result<void> Doorbell::Ring() {
  const char one = 1;
  for (;;) {
    if (::write(m_Fd.Get(), &one, 1) == 1) return {};
    if (errno == EINTR) continue;
    // Full: the owner has enough rings waiting.
    if (errno == EAGAIN) return {};
    return LastSysError("write doorbell");
  }
}

}  // namespace platform
