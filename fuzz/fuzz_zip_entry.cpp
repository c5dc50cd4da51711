// Feeds arbitrary bytes to ReadZipEntry as a resource pack: it must never
// crash, over-read or allocate beyond its limit, whatever the archive claims.

#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/buffer.h"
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
  unzFile zip = unzOpen64(archive.c_str());
  if (!zip) return names;
  for (int err = unzGoToFirstFile(zip); err == UNZ_OK && names.size() < kMaxEntriesTried;
       err = unzGoToNextFile(zip)) {
    char name[256] = {};
    if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) ==
        UNZ_OK)
      names.emplace_back(name);
  }
  unzClose(zip);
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
