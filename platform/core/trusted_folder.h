#pragma once
// TrustedFolder: a folder no other user controls, held open. It is reached
// from "/" one name at a time without following a link, except a link that
// lies in a folder nobody else can change; every folder on the way belongs to
// the superuser or to this process's user and nobody else may change it (a
// sticky folder such as /tmp aside, where nobody can move what another owns).
// What a process then does in the folder, by name or relative to it, no other
// user can steer elsewhere: a program running as root acts through no folder
// another user controls.
//
// In a sticky folder open to others only folders of the superuser or of this
// process's user, and files of this process's user with no second name,
// count: anything else there is refused as if it were not ours.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/result.h"

namespace platform {

class TrustedFolder {
 public:
  // The existing folder `dir` (an absolute path), or why it is not trusted.
  // A missing level gives the error code ENOENT.
  static Result<TrustedFolder> Open(const std::filesystem::path& dir);
  // The same, each missing level made with `mode` (less the umask, and never
  // writable by group or others).
  static Result<TrustedFolder> Make(const std::filesystem::path& dir, mode_t mode = 0777);

  const std::filesystem::path& Path() const { return m_Path; }
  // Others may add entries here (a sticky folder open to others).
  bool IsShared() const { return m_Shared; }
  // This process may create entries here.
  bool IsWritable() const;

  enum class Kind { kMissing, kFile, kFolder, kLink, kOther };
  // What the entry `name` is, a link not followed; in a shared folder an
  // entry of another user is kOther.
  Kind KindOf(const std::string& name) const;
  // The sub-folder `name` (made when `make`), trusted as above.
  Result<TrustedFolder> Sub(const std::string& name, bool make = false, mode_t mode = 0777) const;

  // The whole regular file `name`, a link never followed.
  Result<std::string> ReadFile(const std::string& name, uint64_t maxBytes = 256ull << 20) const;
  // The regular file `name` opened for appending (made with `mode` when
  // missing; emptied with `truncate`), a link never followed.
  Result<std::FILE*> OpenAppend(const std::string& name, mode_t mode, bool truncate = false) const;
  // Renames the entry `from` to `to` within this folder.
  Result<void> Rename(const std::string& from, const std::string& to) const;
  // Removes the entry `name` when it is not a folder (a link itself goes).
  Result<void> Remove(const std::string& name) const;
  // Removes `name` and, when it is a folder, everything below it, walking by
  // descriptors and never following a link; `onFile` hears the path of each
  // file removed. A file that cannot go is skipped. True when `name` is gone.
  bool RemoveTree(const std::string& name, const std::function<void(const std::string&)>& onFile = {}) const;
  // Files (links included) below the folder `name`; -1 when it is no folder.
  int CountFiles(const std::string& name) const;

 private:
  struct Fd;
  TrustedFolder(std::shared_ptr<const Fd> fd, std::filesystem::path path, bool shared);
  static Result<TrustedFolder> Root();
  static Result<TrustedFolder> Reach(const std::filesystem::path& dir, bool make, mode_t mode);
  static Result<TrustedFolder> Walk(TrustedFolder from, const std::filesystem::path& rel, bool make, mode_t mode);
  bool Ours(const struct stat& st) const;

  std::shared_ptr<const Fd> m_Fd;
  std::filesystem::path m_Path;
  bool m_Shared = false;
};

}  // namespace platform
