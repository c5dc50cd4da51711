// Penpanel's zip reader and unpacker fed any archive: the entries are listed
// and read from memory, then the whole archive is unpacked into a fresh
// folder. Nothing may land outside that folder, and nothing may crash.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_scratch.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/qt_zip.h"

namespace {

constexpr size_t kMaxEntriesRead = 16;

// Every file below `root` lies below `root/out` or is the archive itself.
bool NothingEscaped(const std::filesystem::path& root) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path rel = it->path().lexically_relative(root);
    const std::string first = rel.begin()->string();
    if (first != "out" && first != "pack.rs") return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchDir scratch("fuzz_zip_unpack");
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  {
    penpanel::ZipReader reader(bytes);
    size_t read = 0;
    for (const penpanel::ZipEntryInfo& entry : reader.Entries()) {
      if (read++ >= kMaxEntriesRead) break;
      penpanel::IsSafeEntryPath(entry.filePath);
      reader.FileData(entry.filePath);
    }
  }
  penpanel::ZResPack pack;
  pack.OpenFromMemory(data, static_cast<int>(size));
  pack.GetSizeInfo();
  pack.ReadJson(QStringLiteral("cfg/AppCfg.json"));

  const auto archive = scratch.Write("pack.rs", data, size);
  const auto out = scratch.path() / "out";
  std::error_code ec;
  std::filesystem::remove_all(out, ec);
  std::filesystem::create_directory(out, ec);
  penpanel::UnzipPackToDir(QString::fromStdString(archive.string()), QString::fromStdString(out.string()), QString());
  if (!NothingEscaped(scratch.path())) __builtin_trap();
  return 0;
}
