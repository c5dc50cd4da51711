#include "foundation/zip_entry.h"

#include <unzip.h>

#include <memory>
#include <string>

#include "foundation/buffer.h"
#include "foundation/log_file.h"

namespace foundation {
namespace {

constexpr int kCaseSensitive = 1;  // unzLocateFile: entry names match exactly

struct UnzCloser {
  void operator()(void* file) const { unzClose(file); }
};
using UnzHandle = std::unique_ptr<void, UnzCloser>;

// Extracts the located entry into `out`, which already holds its declared size.
// minizip stops at the declared size and checks the CRC over exactly those
// bytes, so a size that disagrees with the data fails one way or the other.
bool ExtractCurrent(unzFile zip, ZBuffer& out) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  uint32_t done = 0;
  while (done < out.Size()) {
    int got = unzReadCurrentFile(zip, out.Data() + done, out.Size() - done);
    if (got <= 0) break;  // error, or the data ended before the declared size
    done += static_cast<uint32_t>(got);
  }
  // Reports a CRC mismatch only when everything was read.
  bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  return closed && done == out.Size();
}

}  // namespace

bool ReadZipEntry(const std::filesystem::path& archive, const std::string& entry, ZBuffer& out) {
  out.Clear();
  UnzHandle zip(unzOpen64(archive.c_str()));
  if (!zip) return false;
  if (unzLocateFile(zip.get(), entry.c_str(), kCaseSensitive) != UNZ_OK) return false;

  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  if (info.uncompressed_size == 0) return false;
  if (info.uncompressed_size > kMaxZipEntrySize) {
    LogFile().WriteLog("zip entry " + entry + " of " + archive.string() + " declares " +
                       std::to_string(info.uncompressed_size) + " bytes, limit " +
                       std::to_string(kMaxZipEntrySize));
    return false;
  }
  if (!out.Alloc(static_cast<uint32_t>(info.uncompressed_size))) return false;
  if (!ExtractCurrent(zip.get(), out)) {
    out.Clear();
    return false;
  }
  return true;
}

}  // namespace foundation
