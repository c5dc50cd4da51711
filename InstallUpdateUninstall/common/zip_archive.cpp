#include "InstallUpdateUninstall/common/zip_archive.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <vector>

#include "InstallUpdateUninstall/common/progress_window.h"
#include "InstallUpdateUninstall/common/sys_helpers.h"
#include "foundation/buffer.h"
#include "foundation/log_file.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

constexpr int kCaseSensitive = 1;
constexpr size_t kMaxEntryName = 4096;
constexpr size_t kReadChunk = 1 << 20;

// minizip over bytes in memory: a read-only stream with a position.
struct MemStream {
  const uint8_t* data = nullptr;
  uint64_t size = 0;
  uint64_t pos = 0;
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemStream*>(stream);
  uint64_t left = s->size - s->pos;
  uLong n = static_cast<uLong>(std::min<uint64_t>(size, left));
  std::memcpy(buf, s->data + s->pos, n);
  s->pos += n;
  return n;
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemStream*>(stream)->pos; }

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemStream*>(stream);
  uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? s->pos : s->size;
  if (offset > s->size || base > s->size - offset) return -1;
  s->pos = base + offset;
  return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

struct EntryInfo {
  std::string name;
  uint64_t compressed = 0;
  uint64_t size = 0;
  bool folder = false;
  bool executable = false;  // a Unix mode with an execute bit
};

bool CurrentInfo(unzFile zip, EntryInfo& out) {
  unz_file_info64 info{};
  char name[kMaxEntryName + 1] = {};
  if (unzGetCurrentFileInfo64(zip, &info, name, kMaxEntryName, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  out.name = name;
  out.compressed = info.compressed_size;
  out.size = info.uncompressed_size;
  constexpr uLong kDosDirectory = 0x10;
  out.folder = (!out.name.empty() && (out.name.back() == '/' || out.name.back() == '\\')) ||
               (info.external_fa & kDosDirectory) != 0;
  constexpr uLong kMadeOnUnix = 3;
  constexpr uLong kAnyExecute = 0111;
  out.executable = (info.version >> 8) == kMadeOnUnix && ((info.external_fa >> 16) & kAnyExecute) != 0;
  return true;
}

// Deflate cannot expand data more than about 1032 times; a declared size
// beyond that (or a stored entry whose sizes differ) is a damaged header, and
// is refused before any memory is taken for it.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;

bool PlausibleSize(const EntryInfo& info, int method) {
  if (info.size > kMaxUnpackEntrySize) return false;
  if (method == 0) return info.size == info.compressed;
  return info.size <= info.compressed * kMaxDeflateRatio + kDeflateSlack;
}

// The current entry whole into `out` (exactly its declared size, not
// initialised first), checked against its declared size and CRC.
bool ReadCurrent(unzFile zip, const EntryInfo& info, std::unique_ptr<uint8_t[]>& out) {
  unz_file_info64 raw{};
  if (unzGetCurrentFileInfo64(zip, &raw, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  if (!PlausibleSize(info, static_cast<int>(raw.compression_method))) return false;
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  out.reset(new (std::nothrow) uint8_t[info.size == 0 ? 1 : info.size]);
  uint64_t done = 0;
  bool ok = out != nullptr;
  while (ok && done < info.size) {
    unsigned want = static_cast<unsigned>(std::min<uint64_t>(info.size - done, kReadChunk));
    int got = unzReadCurrentFile(zip, out.get() + done, want);
    if (got <= 0) ok = false;
    else done += static_cast<uint64_t>(got);
  }
  bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  return ok && closed && done == info.size;
}

std::vector<std::string> NameParts(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The target without a trailing separator, so its parts compare as they should.
fs::path NormalTarget(const std::string& target) {
  fs::path t = fs::path(target).lexically_normal();
  if (!t.has_filename() && t.has_parent_path() && t != t.root_path()) t = t.parent_path();
  return t;
}

fs::path JoinSafe(const fs::path& target, std::string_view name) {
  fs::path path = target;
  for (const auto& part : NameParts(name)) path /= part;
  return path;
}

// True when no existing part of `name` below `target` is a link, so a write
// there stays inside `target`.
bool StaysInside(const fs::path& target, std::string_view name) {
  fs::path at = target;
  std::error_code ec;
  for (const auto& part : NameParts(name)) {
    at /= part;
    fs::file_status status = fs::symlink_status(at, ec);
    if (fs::is_symlink(status)) return false;
    if (!fs::exists(status)) return true;
  }
  return true;
}

using foundation::Log;

}  // namespace

struct ZipArchive::Impl {
  MemStream stream;
  unzFile zip = nullptr;
};

ZipArchive::ZipArchive() : m_Impl(std::make_unique<Impl>()) {}
ZipArchive::~ZipArchive() { Close(); }

bool ZipArchive::OpenMemory(const void* bytes, size_t size) {
  Close();
  if (bytes == nullptr || size == 0) return false;
  m_Impl->stream = {static_cast<const uint8_t*>(bytes), size, 0};
  zlib_filefunc64_def io{};
  io.zopen64_file = MemOpen;
  io.zread_file = MemRead;
  io.zwrite_file = MemWrite;
  io.ztell64_file = MemTell;
  io.zseek64_file = MemSeek;
  io.zclose_file = MemClose;
  io.zerror_file = MemError;
  io.opaque = &m_Impl->stream;
  m_Impl->zip = unzOpen2_64("memory", &io);
  return m_Impl->zip != nullptr;
}

bool ZipArchive::OpenFile(const std::string& path) {
  Close();
  m_Impl->zip = unzOpen64(path.c_str());
  return m_Impl->zip != nullptr;
}

bool ZipArchive::IsOpen() const { return m_Impl->zip != nullptr; }
void* ZipArchive::Handle() const { return m_Impl->zip; }

bool ZipArchive::ReadEntry(const std::string& name, foundation::ZBuffer& out) {
  if (!IsOpen() || unzLocateFile(m_Impl->zip, name.c_str(), kCaseSensitive) != UNZ_OK) return false;
  EntryInfo info;
  if (!CurrentInfo(m_Impl->zip, info) || info.size == 0 || info.size > kMaxUnpackEntrySize) return false;
  std::unique_ptr<uint8_t[]> bytes;
  if (!ReadCurrent(m_Impl->zip, info, bytes)) return false;
  if (!out.Alloc(static_cast<uint32_t>(info.size))) return false;
  std::memcpy(out.Data(), bytes.get(), info.size);
  return true;
}

void ZipArchive::Close() {
  if (m_Impl->zip != nullptr) unzClose(m_Impl->zip);
  m_Impl->zip = nullptr;
}

bool ReadZipEntryFromFile(const std::string& archive, const std::string& name, foundation::ZBuffer& out) {
  ZipArchive zip;
  return zip.OpenFile(archive) && zip.ReadEntry(name, out);
}

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  if (name.find('\0') != std::string_view::npos) return false;
  std::vector<std::string> parts = NameParts(name);
  if (parts.empty()) return false;
  return std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p == ".."; });
}

bool WriteZipEntryToFile(const std::string& target, const std::string& name, const void* bytes, size_t length,
                         bool executable) {
  if (target.empty() || !IsSafeEntryName(name)) return false;
  fs::path root = NormalTarget(target);
  fs::path path = JoinSafe(root, name);
  if (!StaysInside(root, name)) return false;
  if (!CreateFolderTree(path.parent_path().string())) return false;
  // Written beside and renamed over: a program folder's files may be mapped
  // by running programs, which keep the old pages.
  fs::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    if (length > 0) out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      fs::remove(part, ec);
      return false;
    }
  }
  std::error_code ec;
  if (executable) {
    fs::permissions(part, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
  }
  fs::rename(part, path, ec);
  if (ec) fs::remove(part, ec);
  return !ec;
}

UnpackResult UnpackZipBytes(const void* bytes, size_t size, const std::string& target, IProgressWindow* window) {
  UnpackResult result;
  ZipArchive archive;
  if (target.empty() || !archive.OpenMemory(bytes, size)) {
    result.error = "the payload is not a zip archive";
    return result;
  }
  unzFile zip = archive.Handle();
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
    result.error = "the payload's directory cannot be read";
    return result;
  }
  uint64_t count = global.number_entry;
  result.entries = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
  std::unique_ptr<uint8_t[]> data;
  int step = unzGoToFirstFile(zip);
  for (uint64_t i = 0; i < count; ++i) {
    EntryInfo info;
    if (step != UNZ_OK || !CurrentInfo(zip, info)) {
      result.error = "payload entry " + std::to_string(i) + " cannot be read";
      return result;
    }
    if (!IsSafeEntryName(info.name)) {
      result.error = "payload entry \"" + info.name + "\" points outside the program folder";
      return result;
    }
    fs::path path = JoinSafe(NormalTarget(target), info.name);
    if (info.folder) {
      if (!StaysInside(NormalTarget(target), info.name) || !CreateFolderTree(path.string())) {
        char text[1024];
        std::snprintf(text, sizeof(text), kCreateFolderFailFmt, path.string().c_str());
        result.error = text;
        return result;
      }
    } else {
      if (!ReadCurrent(zip, info, data)) {
        result.error = "payload entry \"" + info.name + "\" is damaged";
        return result;
      }
      if (!WriteZipEntryToFile(target, info.name, data.get(), info.size, info.executable)) {
        result.error = "cannot write " + path.string();
        return result;
      }
      ++result.filesWritten;
      if (window != nullptr) window->PostMsg(kMsgUnpackProgress, i, static_cast<int64_t>(count));
    }
    step = unzGoToNextFile(zip);
  }
  result.ok = true;
  return result;
}

UnpackResult UnpackZipResource(const std::string& module, const std::string& target, IProgressWindow* window) {
  foundation::ZBuffer payload;
  if (LoadResourceToBuffer(module, kPayloadResourceType, kPayloadResourceId, payload) != 1) {
    UnpackResult result;
    result.error = "the program carries no payload";
    Log(result.error);
    return result;
  }
  UnpackResult result = UnpackZipBytes(payload.Data(), payload.Size(), target, window);
  if (!result.ok) Log("unpacking stopped: " + result.error);
  return result;
}

bool SumZipEntrySizes(const void* bytes, size_t size, uint64_t& compressed, uint64_t& uncompressed) {
  compressed = uncompressed = 0;
  ZipArchive archive;
  if (!archive.OpenMemory(bytes, size)) return false;
  unzFile zip = archive.Handle();
  for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
    EntryInfo info;
    if (!CurrentInfo(zip, info)) break;
    if (info.folder) continue;
    compressed += info.compressed;
    uncompressed += info.size;
  }
  return true;
}

bool SumZipResourceSizes(const std::string& module, uint64_t& compressed, uint64_t& uncompressed) {
  foundation::ZBuffer payload;
  if (LoadResourceToBuffer(module, kPayloadResourceType, kPayloadResourceId, payload) != 1) return false;
  return SumZipEntrySizes(payload.Data(), payload.Size(), compressed, uncompressed);
}

}  // namespace tools
