#pragma once
// Whole-file reads and writes. Files that other programs read are replaced
// whole: written to a temporary file in the same folder, flushed, then renamed
// over the old one, so a reader sees the old or the new file, never a torn one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace platform {

// Reads the whole file; an error when it cannot be opened or read, when it is
// larger than `maxBytes`, or when it is not a regular file (a FIFO or a device
// is never waited for).
Result<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         uint64_t maxBytes = 256ull << 20);
// ReadWholeFile of a file that belongs to this user, opened without following
// a link at its name: for a program running as root, which reads nothing
// another user put in its way.
Result<std::string> ReadOwnFile(const std::filesystem::path& path, uint64_t maxBytes);

// Writes `data` to a temporary file beside `path` ("<name>.tmp<pid>-<number>")
// and renames it over `path`. An error when `path` names something other than
// a regular file or a step fails. Temporary files of `path` left by dead
// writers go first. Unsynced, the rename may come before the bytes reach the
// disk: a killed process still leaves the old or the new file whole, and a
// later SyncFile makes it last through a power loss.
enum class Durability { Synced, Unsynced };
Result<void> ReplaceFileAtomically(const std::filesystem::path& path, std::string_view data,
                                   Durability durability = Durability::Synced);

// Flushes the file and the folder entry that names it to the disk.
Result<void> SyncFile(const std::filesystem::path& path);

// True when every part of `path` that exists (a link, and where it leads)
// belongs to this user or to root: a path a program running as root may read
// and write through without another user having a say.
bool IsPathOwnedHere(const std::filesystem::path& path);

// Removes this user's temporary files of `path` whose writer process is gone.
void RemoveStaleTempFiles(const std::filesystem::path& path);

// Whether this process may create files in `dir`, or in the nearest existing
// folder above it when `dir` does not exist yet.
bool CanCreateIn(const std::filesystem::path& dir);

}  // namespace platform
