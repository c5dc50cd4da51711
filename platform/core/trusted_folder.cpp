/*
 * Reaches a folder from "/" one name at a time, checking owner and mode on the opened descriptor
 * of a level before going below it. Open, Make and Sub all end in Walk, which returns the last
 * folder with its descriptor still open. Later calls resolve plain names against that descriptor,
 * while the stored path serves messages, callbacks and Path(), so renaming a parent does not
 * redirect them. The shared flag found during the walk decides in Ours how strictly entries are
 * judged afterwards.
 */
#include "platform/core/trusted_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <utility>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

// Owns one descriptor and closes it once, hence no copying. Copies of a TrustedFolder share it
// through a shared_ptr, and the last one to go closes it.
struct TrustedFolder::Fd {
  explicit Fd(int value) : fd(value) {}
  ~Fd() { ::close(fd); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  const int fd;
};

namespace {

// Counted over a whole walk, including names that came out of links, so links pointing at each
// other end with ELOOP at the 41st.
constexpr int kMaxLinks = 40;
// Bounds the recursion of RemoveAt and CountAt, which keep one descriptor open per level.
constexpr int kMaxDepth = 256;
// With O_NOFOLLOW a link under the name fails to open instead of leading elsewhere; Walk relies on
// that failure to notice links.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

using OnFile = std::function<void(const std::string&)>;

// O_NOFOLLOW guards just the last part of a path, so a name with a slash could pass through
// unchecked folders; it is refused before any system call.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool TrustedOwner(uid_t uid) { return uid == 0 || uid == ::geteuid(); }

std::string Named(const fs::path& path) { return path.string(); }

// Why a folder of status `st` is one another user controls; empty when it is
// not. `shared`: others may add entries (sticky).
std::string FolderProblem(const fs::path& path, const struct stat& st, bool& shared) {
  // `shared` is set after the type and owner tests and means nothing when one of them fails. For a
  // folder of the superuser, mode 1777 passes as shared, 0777 is refused, and 0775 passes unshared
  // with group 0 but is refused with group 1000.
  if (!S_ISDIR(st.st_mode)) return Named(path) + " is not a folder";
  if (!TrustedOwner(st.st_uid)) return Named(path) + " belongs to user " + std::to_string(st.st_uid);
  // A group-writable folder of group 0 is the superuser's group's alone.
  shared = (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != 0);
  if (shared && (st.st_mode & S_ISVTX) == 0) return Named(path) + " is open to other users' changes";
  return {};
}

// "/a//b/./c/" gives a, b, c. A ".." stays in the list so that Walk can refuse it.
std::deque<std::string> Names(const fs::path& rel) {
  std::deque<std::string> names;
  for (const fs::path& part : rel) {
    std::string name = part.string();
    if (!name.empty() && name != "/" && name != ".") names.push_back(std::move(name));
  }
  return names;
}

// The entries of the open folder `fd` with whether each is a folder (links
// are not).
std::vector<std::pair<std::string, bool>> Entries(int fd) {
  std::vector<std::pair<std::string, bool>> out;
  // closedir() closes the descriptor it was given, so the caller's `fd` is duplicated first. Both
  // share one read position: list a folder once per open, as a second pass over the same `fd`
  // would start at the end.
  const int copy = ::dup(fd);
  if (copy < 0) return out;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return out;
  }
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // An entry that vanished since readdir() is left out. The list is complete before the caller
    // deletes anything, so deletions do not disturb the reading.
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    out.emplace_back(std::move(name), S_ISDIR(st.st_mode));
  }
  ::closedir(dir);
  return out;
}

bool RemoveAt(int dirFd, const std::string& name, const fs::path& path, bool isFolder, const OnFile& onFile,
              int depth) {
  if (!isFolder) {
    if (::unlinkat(dirFd, name.c_str(), 0) != 0) return false;
    if (onFile) onFile(path.string());
    return true;
  }
  // A folder swapped for a link meanwhile does not open: nothing is followed.
  const int fd = depth < kMaxDepth ? ::openat(dirFd, name.c_str(), kFolderFlags) : -1;
  if (fd >= 0) {
    // Results of the children are ignored: whatever stays behind makes the final removal of this
    // folder fail, and that failure travels up.
    for (const auto& [child, childIsFolder] : Entries(fd)) {
      RemoveAt(fd, child, path / child, childIsFolder, onFile, depth + 1);
    }
    ::close(fd);
  }
  // Tried even when the folder did not open or lies at the depth limit; it succeeds if the folder
  // is empty. AT_REMOVEDIR fails on a link or file that took the name meanwhile.
  return ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0;
}

int CountAt(int fd, int depth) {
  int count = 0;
  for (const auto& [child, childIsFolder] : Entries(fd)) {
    if (!childIsFolder) {
      ++count;
      continue;
    }
    const int sub = depth < kMaxDepth ? ::openat(fd, child.c_str(), kFolderFlags) : -1;
    // A folder that does not open, or lies at the depth limit, adds nothing to the count.
    if (sub < 0) continue;
    count += CountAt(sub, depth + 1);
    ::close(sub);
  }
  return count;
}

}  // namespace

TrustedFolder::TrustedFolder(std::shared_ptr<const Fd> fd, fs::path path, bool shared)
    : m_Fd(std::move(fd)), m_Path(std::move(path)), m_Shared(shared) {}

Result<TrustedFolder> TrustedFolder::Root() {
  const int fd = ::open("/", kFolderFlags);
  if (fd < 0) return LastSysError("open /");
  // Takes the descriptor before the first check, so every early return closes it.
  auto holder = std::make_shared<const Fd>(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return LastSysError("stat /");
  bool shared = false;
  if (std::string problem = FolderProblem("/", st, shared); !problem.empty()) return Refusal(problem);
  return TrustedFolder(std::move(holder), "/", shared);
}

Result<TrustedFolder> TrustedFolder::Open(const fs::path& dir) { return Reach(dir, false, 0); }

Result<TrustedFolder> TrustedFolder::Make(const fs::path& dir, mode_t mode) { return Reach(dir, true, mode); }

Result<TrustedFolder> TrustedFolder::Reach(const fs::path& dir, bool make, mode_t mode) {
  // A relative path would start at the current folder, which no walk has checked.
  if (!dir.is_absolute()) return Refusal("'" + dir.string() + "' is not an absolute path");
  Result<TrustedFolder> root = Root();
  if (!root) return root;
  // For "/" itself the relative path is empty and Walk returns the root unchanged.
  return Walk(*root, dir.relative_path(), make, mode);
}

Result<TrustedFolder> TrustedFolder::Walk(TrustedFolder at, const fs::path& rel, bool make, mode_t mode) {
  std::deque<std::string> names = Names(rel);
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.front();
    names.pop_front();
    // Applies to names out of link targets too, so a link to "../x" is refused here on the next
    // round.
    if (name == "..") return Refusal(Named(at.m_Path) + ": a path going up is not followed");
    const int dirFd = at.m_Fd->fd;
    const fs::path path = at.m_Path / name;
    int fd = ::openat(dirFd, name.c_str(), kFolderFlags);
    if (fd < 0 && errno == ENOENT && make) {
      // Never open to others' changes, whatever the umask: it could not be trusted.
      const mode_t made = mode & ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
      // EEXIST means somebody else made the entry in between; it is opened and then checked like
      // one that was there before.
      if (::mkdirat(dirFd, name.c_str(), made) != 0 && errno != EEXIST) return LastSysError("mkdir " + Named(path));
      fd = ::openat(dirFd, name.c_str(), kFolderFlags);
    }
    if (fd < 0) {
      // Kept because fstatat() may overwrite errno; it is put back below so that the caller sees
      // the open's own code, such as ENOENT for a missing level.
      const int error = errno;
      struct stat link {};
      // A plain file also fails with ENOTDIR, so the entry itself is examined to tell a link from
      // it.
      if ((error == ELOOP || error == ENOTDIR) && ::fstatat(dirFd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(link.st_mode)) {
        // Only a folder nobody else can change holds a link worth following.
        if (at.m_Shared) return Refusal(Named(path) + " is a link in a folder other users can change");
        if (++links > kMaxLinks) return SysError{ELOOP, "follow " + Named(path)};
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(dirFd, name.c_str(), target.data(), target.size());
        if (n <= 0) return LastSysError("readlink " + Named(path));
        // readlinkat() writes no terminator; its return value is the length.
        target.resize(static_cast<size_t>(n));
        const fs::path to(target);
        std::deque<std::string> more = Names(to.relative_path());
        // The target's names go before those still waiting. With /var/run a link to /run, walking
        // /var/run/app turns [app] into [run, app] and restarts at "/".
        names.insert(names.begin(), more.begin(), more.end());
        // A relative target goes on from `at`, the folder that holds the link.
        if (to.is_absolute()) {
          Result<TrustedFolder> root = Root();
          if (!root) return root;
          at = *root;
        }
        continue;
      }
      errno = error;
      return LastSysError("open " + Named(path));
    }
    auto holder = std::make_shared<const Fd>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return LastSysError("stat " + Named(path));
    // Asks the parent, so this must come before `at` is replaced. The status is from the open
    // descriptor, not the name, so the folder checked is the one used.
    if (!at.Ours(st)) {
      return Refusal(Named(path) + " belongs to user " + std::to_string(st.st_uid) +
                     " in a folder other users can change");
    }
    bool shared = false;
    if (std::string problem = FolderProblem(path, st, shared); !problem.empty()) return Refusal(problem);
    at = TrustedFolder(std::move(holder), path, shared);
  }
  return at;
}

// `st` must describe the entry itself, not a link's target. With effective user 1000 in a shared
// folder, a folder of user 0 counts as ours but a file of user 0 does not.
bool TrustedFolder::Ours(const struct stat& st) const {
  if (!m_Shared) return true;
  // Nobody else can make a folder of ours there; a file of ours could be
  // another user's hard link to it.
  if (S_ISDIR(st.st_mode)) return TrustedOwner(st.st_uid);
  return st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// AT_EACCESS tests the effective user, as real operations do; the default would test the real one.
bool TrustedFolder::IsWritable() const { return ::faccessat(m_Fd->fd, ".", W_OK, AT_EACCESS) == 0; }

TrustedFolder::Kind TrustedFolder::KindOf(const std::string& name) const {
  if (!PlainName(name)) return Kind::kOther;
  struct stat st {};
  if (::fstatat(m_Fd->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // Failures other than ENOENT do not prove absence, so they must not read as kMissing.
    return errno == ENOENT ? Kind::kMissing : Kind::kOther;
  }
  if (!Ours(st)) return Kind::kOther;
  if (S_ISLNK(st.st_mode)) return Kind::kLink;
  if (S_ISDIR(st.st_mode)) return Kind::kFolder;
  return S_ISREG(st.st_mode) ? Kind::kFile : Kind::kOther;
}

Result<TrustedFolder> TrustedFolder::Sub(const std::string& name, bool make, mode_t mode) const {
  if (!PlainName(name)) return Refusal("'" + name + "' is not a plain name");
  // Starts from the held descriptor. If `name` is a link, Walk's link rules apply and the result's
  // path may lie outside this folder.
  return Walk(*this, name, make, mode);
}

Result<std::string> TrustedFolder::ReadFile(const std::string& name, uint64_t maxBytes) const {
  const fs::path path = m_Path / name;
  if (!PlainName(name)) return Refusal("'" + name + "' is not a plain name");
  // Non-blocking: a FIFO planted under the name is never waited for.
  const int fd = ::openat(m_Fd->fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LastSysError("open " + Named(path));
  Fd holder(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return LastSysError("stat " + Named(path));
  if (!S_ISREG(st.st_mode)) return Refusal(Named(path) + " is not a regular file");
  if (!Ours(st)) return Refusal(Named(path) + " belongs to another user");
  // Spares reading a file already too big; the test in the loop catches one that grows meanwhile.
  // Exactly `maxBytes` is accepted.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return Refusal(Named(path) + " is too large");
  std::string data;
  char chunk[1 << 14];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastSysError("read " + Named(path));
    if (n == 0) return data;
    data.append(chunk, static_cast<size_t>(n));
    if (data.size() > maxBytes) return Refusal(Named(path) + " is too large");
  }
}

Result<std::FILE*> TrustedFolder::OpenAppend(const std::string& name, mode_t mode, bool truncate) const {
  const fs::path path = m_Path / name;
  if (!PlainName(name)) return Refusal("'" + name + "' is not a plain name");
  // O_TRUNC is left out on purpose of order: the file is emptied by ftruncate() further down,
  // after its type and owner have passed.
  const int fd =
      ::openat(m_Fd->fd, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return LastSysError("open " + Named(path));
  struct stat st {};
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = "stat " + Named(path) + " failed";
  } else if (!S_ISREG(st.st_mode)) {
    problem = Named(path) + " is not a regular file";
  } else if (!Ours(st)) {
    problem = Named(path) + " belongs to another user";
  } else if (truncate && ::ftruncate(fd, 0) != 0) {
    problem = "empty " + Named(path) + " failed";
  }
  // On success the stream owns `fd` and the caller's fclose() closes it; on failure it is still
  // ours to close.
  std::FILE* file = problem.empty() ? ::fdopen(fd, "ab") : nullptr;
  if (file == nullptr) {
    ::close(fd);
    return Refusal(problem.empty() ? "open " + Named(path) + " failed" : problem);
  }
  return file;
}

Result<void> TrustedFolder::Rename(const std::string& from, const std::string& to) const {
  if (!PlainName(from) || !PlainName(to)) return Refusal("rename: not plain names");
  struct stat st {};
  if (::fstatat(m_Fd->fd, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return LastSysError("stat " + from);
  if (!Ours(st)) return Refusal(Named(m_Path / from) + " belongs to another user");
  // Both names resolve against the same descriptor, so the entry stays in this folder. An existing
  // file `to` is replaced in one step.
  if (::renameat(m_Fd->fd, from.c_str(), m_Fd->fd, to.c_str()) != 0) {
    return LastSysError("rename " + Named(m_Path / from));
  }
  return {};
}

Result<void> TrustedFolder::Remove(const std::string& name) const {
  const fs::path path = m_Path / name;
  if (!PlainName(name)) return Refusal("'" + name + "' is not a plain name");
  struct stat st {};
  if (::fstatat(m_Fd->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return LastSysError("stat " + Named(path));
  if (S_ISDIR(st.st_mode)) return SysError{EISDIR, "remove " + Named(path)};
  // The superuser passes the sticky bit: it must check the owner itself.
  if (!Ours(st)) return Refusal(Named(path) + " belongs to another user");
  if (::unlinkat(m_Fd->fd, name.c_str(), 0) != 0) return LastSysError("remove " + Named(path));
  return {};
}

bool TrustedFolder::RemoveTree(const std::string& name, const OnFile& onFile) const {
  if (!PlainName(name)) return false;
  struct stat st {};
  if (::fstatat(m_Fd->fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !Ours(st)) return false;
  // Ours was asked about the top entry; below it, removal depends on the system's permissions.
  return RemoveAt(m_Fd->fd, name, m_Path / name, S_ISDIR(st.st_mode), onFile, 0);
}

int TrustedFolder::CountFiles(const std::string& name) const {
  if (KindOf(name) != Kind::kFolder) return -1;
  // Opened anew after KindOf, so a folder swapped for a link in between gives -1.
  const int fd = ::openat(m_Fd->fd, name.c_str(), kFolderFlags);
  if (fd < 0) return -1;
  const int count = CountAt(fd, 0);
  ::close(fd);
  return count;
}

}  // namespace platform
