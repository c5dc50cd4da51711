#include "foundation/tests/logcfg_zip_writer.h"

#include <zip.h>

#include <fstream>
#include <iterator>

namespace logcfg_test {
namespace {

constexpr char kLocalSig[] = "PK\x03\x04";
constexpr char kCentralSig[] = "PK\x01\x02";

// Offsets of each field in the local header and in the central record.
struct FieldOffsets {
  size_t local;
  size_t central;
};

FieldOffsets OffsetsOf(ZipField field) {
  switch (field) {
    case ZipField::kCrc: return {14, 16};
    case ZipField::kCompressedSize: return {18, 20};
    case ZipField::kUncompressedSize: return {22, 24};
  }
  return {0, 0};
}

void PutLe32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace

bool WriteZip(const std::filesystem::path& archive, const std::vector<ZipItem>& items) {
  zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipItem& item : items) {
    zip_fileinfo info{};
    int method = item.deflate ? Z_DEFLATED : 0;
    ok = ok && zipOpenNewFileInZip64(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                     nullptr, method, Z_BEST_SPEED, 0) == ZIP_OK;
    ok = ok && (item.data.empty() ||
                zipWriteInFileInZip(zip, item.data.data(),
                                    static_cast<unsigned>(item.data.size())) == ZIP_OK);
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool PatchFirstEntry(const std::filesystem::path& archive, ZipField field, uint32_t value) {
  std::string bytes = ReadFileBytes(archive);
  size_t local = bytes.find(std::string(kLocalSig, 4));
  size_t central = bytes.find(std::string(kCentralSig, 4));
  if (local == std::string::npos || central == std::string::npos) return false;
  FieldOffsets at = OffsetsOf(field);
  PutLe32(bytes, local + at.local, value);
  PutLe32(bytes, central + at.central, value);
  WriteFileBytes(archive, bytes);
  return true;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace logcfg_test
