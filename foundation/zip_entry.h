#pragma once
// Reads single entries of the suite's zip archives (Res.rs, data.rs) into memory.

#include <cstdint>
#include <filesystem>
#include <string>

namespace foundation {

class ZBuffer;

// Largest uncompressed entry we accept. The size comes from the archive itself,
// so a damaged pack could otherwise ask for gigabytes; our largest entries are
// a few hundred kilobytes.
inline constexpr uint64_t kMaxZipEntrySize = 64ull << 20;

// Reads `entry` (path inside the archive, "/" separators, case-sensitive) into
// `out`, sized to the entry's uncompressed size. True only when the whole
// entry was read and its CRC matched. A missing entry, an entry of size 0 or
// one above kMaxZipEntrySize gives false; `out` is then empty.
bool ReadZipEntry(const std::filesystem::path& archive, const std::string& entry, ZBuffer& out);

}  // namespace foundation
