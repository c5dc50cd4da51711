#include "platform/ipc/named_section.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/ipc/object_files.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnerSuffix = ".owner";
// Probes hold the owner lock shared for an instant; an owner-to-be retries
// past them this many times before giving up.
constexpr int kOwnerLockTries = 1000;

bool TakeOwnerLock(int fd, int& error, bool& existed) {
  for (int i = 0; i < kOwnerLockTries; ++i) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      error = errno;
      return false;
    }
    // Only an exclusive holder is an owner; a shared one is a passing probe.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      ::flock(fd, LOCK_UN);
      continue;
    }
    if (errno == EWOULDBLOCK) {
      existed = true;
      error = EEXIST;
      return false;
    }
    if (errno != EINTR) {
      error = errno;
      return false;
    }
  }
  error = EAGAIN;
  return false;
}

// A fresh file of `size` zero bytes under a temporary name beside `path`. It
// is renamed over `path` only once complete, so no one opens a short section.
UniqueFd BuildSectionFile(const fs::path& path, uint32_t size, std::string& tmp, int& error) {
  tmp = path.parent_path().string();
  tmp.append("/.").append(path.filename().string()).append(".XXXXXX");
  UniqueFd fd(::mkostemp(tmp.data(), O_CLOEXEC));  // mode 0600
  if (!fd.Valid()) {
    error = errno;
    return fd;
  }
  if (::ftruncate(fd.Get(), size) != 0) {
    error = errno;
    ::unlink(tmp.c_str());
    return UniqueFd();
  }
  return fd;
}

}  // namespace

NamedSection::NamedSection(fs::path path, UniqueFd section, UniqueFd ownerLock)
    : m_Path(std::move(path)),
      m_Section(std::move(section)),
      m_OwnerLock(std::move(ownerLock)) {
  struct stat st {};
  if (::fstat(m_Section.Get(), &st) == 0) {
    m_Dev = st.st_dev;
    m_Ino = st.st_ino;
  }
}

NamedSection::~NamedSection() {
  if (m_View) ::munmap(m_View, m_ViewSize);
  // Still holding the owner lock, so no new owner can be building K now.
  if (IsOwner()) ::unlink(m_Path.c_str());
}

std::unique_ptr<NamedSection> NamedSection::Create(const std::string& kernelName, uint32_t size,
                                                   int& error, bool& existed) {
  existed = false;
  error = 0;
  if (!IsValidObjectName(kernelName) || size == 0) {
    error = EINVAL;
    return nullptr;
  }
  const fs::path dir = ObjectDir(kSectionDir, true);
  UniqueFd owner = OpenObjectFile(dir / (kernelName + kOwnerSuffix), true, error);
  if (!owner.Valid()) return nullptr;
  // Built before the lock is taken, so the section appears right after it.
  std::string tmp;
  UniqueFd section = BuildSectionFile(dir / kernelName, size, tmp, error);
  if (!section.Valid()) return nullptr;
  if (!TakeOwnerLock(owner.Get(), error, existed) || ::rename(tmp.c_str(), (dir / kernelName).c_str()) != 0) {
    if (!existed && error == 0) error = errno;
    ::unlink(tmp.c_str());
    return nullptr;
  }
  return std::unique_ptr<NamedSection>(
      new NamedSection(dir / kernelName, std::move(section), std::move(owner)));
}

std::unique_ptr<NamedSection> NamedSection::OpenExisting(const std::string& kernelName, int& error) {
  error = 0;
  if (!IsValidObjectName(kernelName)) {
    error = EINVAL;
    return nullptr;
  }
  fs::path path = ObjectDir(kSectionDir, false) / kernelName;
  UniqueFd section = OpenObjectFile(path, false, error);
  if (!section.Valid()) return nullptr;
  return std::unique_ptr<NamedSection>(
      new NamedSection(std::move(path), std::move(section), UniqueFd()));
}

bool NamedSection::MapView(uint32_t viewSize) {
  if (m_View) return viewSize <= m_ViewSize;
  if (viewSize == 0) return false;
  struct stat st {};
  if (::fstat(m_Section.Get(), &st) != 0 || st.st_size < static_cast<off_t>(viewSize)) return false;
  void* view = ::mmap(nullptr, viewSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_Section.Get(), 0);
  if (view == MAP_FAILED) return false;
  m_View = static_cast<uint8_t*>(view);
  m_ViewSize = viewSize;
  return true;
}

bool NamedSection::IsCurrent() const {
  struct stat named {};
  if (m_Ino == 0 || ::stat(m_Path.c_str(), &named) != 0) return false;
  return named.st_dev == m_Dev && named.st_ino == m_Ino;
}

namespace {

// Whether an owner holds the exclusive lock of the open owner file `fd`.
bool OwnerLockHeld(int fd) {
  // A shared lock is refused exactly while an owner holds the exclusive one.
  while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK;
  }
  ::flock(fd, LOCK_UN);
  return false;
}

}  // namespace

Result<std::unique_ptr<SectionProbe>> SectionProbe::Open(const std::string& kernelName) {
  if (!IsValidObjectName(kernelName)) return SysError{EINVAL, "probe " + kernelName};
  const fs::path path = ObjectDir(kSectionDir, false) / (kernelName + kOwnerSuffix);
  int error = 0;
  UniqueFd owner = OpenObjectFile(path, false, error);
  if (!owner.Valid()) return SysError{error, "open " + path.string()};
  return std::unique_ptr<SectionProbe>(new SectionProbe(std::move(owner)));
}

bool SectionProbe::OwnerAlive() const { return OwnerLockHeld(m_Owner.Get()); }

bool SectionExists(const std::string& kernelName) {
  if (!IsValidObjectName(kernelName)) return false;
  int error = 0;
  UniqueFd owner = OpenObjectFile(ObjectDir(kSectionDir, false) / (kernelName + kOwnerSuffix), false, error);
  if (!owner.Valid()) return false;
  // A shared lock is refused exactly while an owner holds the exclusive one.
  while (::flock(owner.Get(), LOCK_SH | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // An owner that has not yet put its section in place is not there yet.
    struct stat st {};
    return errno == EWOULDBLOCK &&
           ::stat((ObjectDir(kSectionDir, false) / kernelName).c_str(), &st) == 0;
  }
  ::flock(owner.Get(), LOCK_UN);
  return false;
}

}  // namespace platform
