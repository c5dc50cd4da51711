// Feeds arbitrary bytes to ReadZipEntry as a resource pack: it must never
// crash, over-read or allocate beyond its limit, whatever the archive claims.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/zip_archive.h"
#include "foundation/zip_entry.h"

namespace {

constexpr int kMaxEntriesTried = 8;

// One archive file per fuzzer process, removed when it ends.
struct ScratchFile {
  ScratchFile()
      : path(std::filesystem::temp_directory_path() /
             ("fuzz_zip_entry-" + std::to_string(std::random_device{}()) + ".rs")) {}
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  std::filesystem::path path;
};

// Entry names as the archive lists them, so mutated names are still reached.
std::vector<std::string> ListNames(const std::filesystem::path& archive) {
  std::vector<std::string> names;
  foundation::ZipReader zip;
  if (!zip.OpenFile(archive)) return names;
  for (const foundation::ZipEntryInfo& e : zip.Entries()) {
    if (names.size() >= static_cast<size_t>(kMaxEntriesTried)) break;
    names.push_back(e.name);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile scratch;
  {
    std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<std::string> names = ListNames(scratch.path);
  names.emplace_back("cfg/AppCfg.json");
  for (const std::string& name : names) {
    foundation::ZBuffer buffer;
    if (foundation::ReadZipEntry(scratch.path, name, buffer) &&
        buffer.Size() > foundation::kMaxZipEntrySize)
      __builtin_trap();
  }
  return 0;
}
