// The installer's archive unpacker on any bytes as a payload: it may refuse,
// but it must never write outside its target folder, and the entry reader
// and the size sums must take the same bytes without harm.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "InstallUpdateUninstall/common/tool_zip.h"
#include "foundation/buffer.h"

namespace {
namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

// <tmp>/fuzz-tool-unpack-<uid>/{target,beside}: "beside" and the folder
// itself must stay as they are. libFuzzer ends without exit handlers, so the
// folder has a fixed name and is emptied at the start of the next run.
const fs::path& Base() {
  static const fs::path base = [] {
    fs::path dir = fs::temp_directory_path() / ("fuzz-tool-unpack-" + std::to_string(getuid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "beside");
    return dir;
  }();
  return base;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& base = Base();
  fs::path target = base / "target";
  tools::UnpackZipBytes(data, size, target.string(), nullptr);
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(base)) {
    Check(entry.path() == target || entry.path() == base / "beside");
    ++entries;
  }
  Check(fs::is_empty(base / "beside"));
  std::error_code ec;
  fs::remove_all(target, ec);

  uint64_t compressed = 0, uncompressed = 0;
  tools::SumZipEntrySizes(data, size, compressed, uncompressed);
  tools::ZipArchive archive;
  if (archive.OpenMemory(data, size)) {
    foundation::ZBuffer out;
    archive.ReadEntry("data.rs", out);
    archive.ReadEntry("a", out);
  }
  return 0;
}
