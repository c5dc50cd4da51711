/*
 * Opens the archive anew on each call, looks the entry up by exact name and copies its bytes out
 * once the reader has checked them.
 */
#include "foundation/zip_entry.h"

#include <algorithm>
#include <string>

#include "foundation/buffer.h"
#include "foundation/log_file.h"
#include "foundation/zip_archive.h"

namespace foundation {

bool ReadZipEntry(const std::filesystem::path& archive, const std::string& entry, ZBuffer& out) {
  // Cleared first, so the early returns below leave it empty.
  out.Clear();
  ZipReader zip;
  if (!zip.OpenFile(archive)) return false;
  const int index = zip.Find(entry);
  if (index < 0) return false;
  const ZipEntryInfo& info = zip.Entries()[static_cast<size_t>(index)];
  if (info.size == 0) return false;
  // Read() has the same limit; testing here first gets the refusal logged.
  if (info.size > kMaxZipEntrySize) {
    LogFile().WriteLog("zip entry " + entry + " of " + archive.string() + " declares " + std::to_string(info.size) +
                       " bytes, limit " + std::to_string(kMaxZipEntrySize));
    return false;
  }
  std::string bytes;
  // The limit, 67108864 bytes, keeps the cast to 32 bits lossless.
  if (!zip.Read(static_cast<size_t>(index), bytes, kMaxZipEntrySize) || !out.Alloc(static_cast<uint32_t>(bytes.size())))
    return false;
  std::copy(bytes.begin(), bytes.end(), out.Data());
  return true;
}

}  // namespace foundation
