#pragma once
// Builds zip archives for the log/configuration tests with minizip's writer,
// and patches their header fields to make damaged ones.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace logcfg_test {

struct ZipItem {
  std::string name;
  std::string data;
  bool deflate = true;  // else stored
};

// Writes a new archive holding `items` in order; false when minizip fails.
bool WriteZip(const std::filesystem::path& archive, const std::vector<ZipItem>& items);

// Header fields of the first entry, by their offset inside its local header
// and its central-directory record.
enum class ZipField { kCrc, kCompressedSize, kUncompressedSize };

// Overwrites `field` of the archive's first entry in both headers.
bool PatchFirstEntry(const std::filesystem::path& archive, ZipField field, uint32_t value);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace logcfg_test
