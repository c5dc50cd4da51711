#pragma once
// Whole-file reads and writes. Files that other programs read are replaced
// whole: written to a temporary file in the same folder, flushed, then renamed
// over the old one, so a reader sees the old or the new file, never a torn one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file; nullopt when it cannot be opened or read, or when it is
// larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         uint64_t maxBytes = 256ull << 20);

// Writes `data` to a temporary file beside `path` and renames it over `path`.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view data);

}  // namespace platform
