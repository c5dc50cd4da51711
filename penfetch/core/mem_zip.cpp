#include "penfetch/core/mem_zip.h"

#include <ctime>

#include "foundation/zip_archive.h"

namespace penfetch {

std::string ZipOneEntry(const std::string& entryName, const std::string& content) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const foundation::ZipTime stamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour,        local.tm_min,     local.tm_sec};
  foundation::ZipWriter zip;
  const bool ok = zip.CreateMemory() && zip.Add(entryName, content, stamp);
  return zip.Close() && ok ? zip.MemoryBytes() : std::string();
}

}  // namespace penfetch
