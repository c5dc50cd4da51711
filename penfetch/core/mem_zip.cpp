#include "penfetch/core/mem_zip.h"

#include <zip.h>

#include <cstring>
#include <ctime>

namespace penfetch {
namespace {

struct MemFile {
  std::string bytes;
  size_t pos = 0;
};

voidpf Open(voidpf opaque, const void*, int) { return opaque; }

uLong Read(voidpf, voidpf stream, void* buf, uLong size) {
  auto* f = static_cast<MemFile*>(stream);
  const size_t n = f->pos >= f->bytes.size() ? 0 : std::min<size_t>(size, f->bytes.size() - f->pos);
  if (n) std::memcpy(buf, f->bytes.data() + f->pos, n);
  f->pos += n;
  return static_cast<uLong>(n);
}

uLong Write(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* f = static_cast<MemFile*>(stream);
  if (f->pos + size > f->bytes.size()) f->bytes.resize(f->pos + size);
  std::memcpy(f->bytes.data() + f->pos, buf, size);
  f->pos += size;
  return size;
}

ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<MemFile*>(stream)->pos; }

long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* f = static_cast<MemFile*>(stream);
  size_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = f->pos;
  else if (origin == ZLIB_FILEFUNC_SEEK_END) base = f->bytes.size();
  f->pos = base + offset;
  return 0;
}

int Close(voidpf, voidpf) { return 0; }
int Error(voidpf, voidpf) { return 0; }

}  // namespace

std::string ZipOneEntry(const std::string& entryName, const std::string& content) {
  MemFile file;
  zlib_filefunc64_def funcs{};
  funcs.zopen64_file = &Open;
  funcs.zread_file = &Read;
  funcs.zwrite_file = &Write;
  funcs.ztell64_file = &Tell;
  funcs.zseek64_file = &Seek;
  funcs.zclose_file = &Close;
  funcs.zerror_file = &Error;
  funcs.opaque = &file;
  zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &funcs);
  if (!zip) return {};
  zip_fileinfo info{};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  info.tmz_date.tm_sec = local.tm_sec;
  info.tmz_date.tm_min = local.tm_min;
  info.tmz_date.tm_hour = local.tm_hour;
  info.tmz_date.tm_mday = local.tm_mday;
  info.tmz_date.tm_mon = local.tm_mon;
  info.tmz_date.tm_year = local.tm_year + 1900;
  bool ok = zipOpenNewFileInZip(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) == ZIP_OK;
  ok = ok && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
  ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  ok = (zipClose(zip, nullptr) == ZIP_OK) && ok;
  return ok ? file.bytes : std::string();
}

}  // namespace penfetch
