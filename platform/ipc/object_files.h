#pragma once
// Files that stand for the suite's named objects below the runtime folder:
// sections, their owner and slot locks, instance mutexes. One place decides
// which names are allowed and how such a file is opened safely.

#include <filesystem>
#include <string_view>

#include "platform/ipc/unique_fd.h"

namespace platform {

// Longest kernel name we accept; leaves room for the suffixes and temporary
// names beside it within the file-name limit.
inline constexpr size_t kMaxObjectNameBytes = 200;

// A kernel name becomes one file name: no '/', no NUL, not "." or "..", not
// empty and not longer than kMaxObjectNameBytes.
bool IsValidObjectName(std::string_view name);

// Opens `path` read-write (creating it with mode 0600 when `create`), never
// through a symbolic link, and checks that it is a regular file of this user.
// A path that is not absolute (an unsafe runtime folder) is refused (EACCES).
// An invalid descriptor with `error` set (an errno value) on failure.
UniqueFd OpenObjectFile(const std::filesystem::path& path, bool create, int& error);

// The folder of one kind of object below the runtime folder. With `create`
// it is made private on demand; without, nothing is created. Empty when the
// runtime folder is not safe to use (another user's, open to others, a link).
std::filesystem::path ObjectDir(const char* kind, bool create);

}  // namespace platform
