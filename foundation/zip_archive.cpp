#include "foundation/zip_archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace foundation {
namespace {

constexpr size_t kMaxEntryName = 4096;
constexpr unsigned kReadChunk = 1u << 20;

// Deflate cannot expand data more than about 1032 times; a declared size
// beyond that (or a stored entry whose sizes differ) is a damaged header, and
// is refused before any memory is taken for it.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;

constexpr uLong kMadeOnUnix = 3;
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixLink = 0120000;
constexpr uint32_t kUnixFolder = 0040000;
constexpr uLong kDosFolder = 0x10;

// minizip over bytes in memory: borrowed bytes to read, or bytes of its own
// that grow as it writes.
struct MemoryStream {
  std::string written;
  const char* data = nullptr;
  uint64_t size = 0;
  uint64_t pos = 0;
  bool writable = false;
};

voidpf ZCALLBACK StreamOpen(voidpf opaque, const void*, int) { return opaque; }
int ZCALLBACK StreamClose(voidpf, voidpf) { return 0; }
int ZCALLBACK StreamError(voidpf, voidpf) { return 0; }

uLong ZCALLBACK StreamRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* m = static_cast<MemoryStream*>(stream);
  const uLong n = m->pos >= m->size ? 0 : static_cast<uLong>(std::min<uint64_t>(size, m->size - m->pos));
  if (n > 0) std::memcpy(buf, m->data + m->pos, n);
  m->pos += n;
  return n;
}

uLong ZCALLBACK StreamWrite(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* m = static_cast<MemoryStream*>(stream);
  if (!m->writable) return 0;
  if (m->pos + size > m->written.size()) m->written.resize(static_cast<size_t>(m->pos + size));
  if (size > 0) std::memcpy(m->written.data() + m->pos, buf, size);
  m->data = m->written.data();
  m->size = m->written.size();
  m->pos += size;
  return size;
}

ZPOS64_T ZCALLBACK StreamTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }

long ZCALLBACK StreamSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* m = static_cast<MemoryStream*>(stream);
  const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->pos : m->size;
  if (offset > m->size || base > m->size - offset) return -1;
  m->pos = base + offset;
  return 0;
}

zlib_filefunc64_def StreamFunctions(MemoryStream& stream) {
  zlib_filefunc64_def io{};
  io.zopen64_file = StreamOpen;
  io.zread_file = StreamRead;
  io.zwrite_file = StreamWrite;
  io.ztell64_file = StreamTell;
  io.zseek64_file = StreamSeek;
  io.zclose_file = StreamClose;
  io.zerror_file = StreamError;
  io.opaque = &stream;
  return io;
}

bool PlausibleSize(const ZipEntryInfo& e, uint64_t maxSize) {
  if (e.size > maxSize) return false;
  if (e.method == 0) return e.size == e.compressedSize;
  return e.size <= e.compressedSize * kMaxDeflateRatio + kDeflateSlack;
}

ZipEntryInfo Describe(const char* name, const unz_file_info64& raw) {
  ZipEntryInfo e;
  e.name = name;
  e.compressedSize = raw.compressed_size;
  e.size = raw.uncompressed_size;
  e.crc = static_cast<uint32_t>(raw.crc);
  e.method = static_cast<int>(raw.compression_method);
  const bool fromUnix = (raw.version >> 8) == kMadeOnUnix;
  const uint32_t mode = fromUnix ? static_cast<uint32_t>(raw.external_fa >> 16) : 0;
  e.symlink = (mode & kUnixTypeMask) == kUnixLink;
  const bool slash = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
  e.folder = !e.symlink && (slash || (raw.external_fa & kDosFolder) != 0 || (mode & kUnixTypeMask) == kUnixFolder);
  e.permissions = mode & 07777;
  e.executable = (mode & 0111) != 0;
  e.modified = {static_cast<int>(raw.tmu_date.tm_year), static_cast<int>(raw.tmu_date.tm_mon) + 1,
                static_cast<int>(raw.tmu_date.tm_mday), static_cast<int>(raw.tmu_date.tm_hour),
                static_cast<int>(raw.tmu_date.tm_min),  static_cast<int>(raw.tmu_date.tm_sec)};
  return e;
}

char FoldName(char c) {
  if (c == '\\') return '/';
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
  if (!ignoreCase) return a == b;
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldName(x) == FoldName(y); });
}

}  // namespace

struct ZipReader::State {
  MemoryStream memory;
  unzFile zip = nullptr;
  std::vector<unz64_file_pos> positions;
  // The first entry of each exact name: packs are looked up by name often.
  std::unordered_map<std::string, size_t> byName;
};

ZipReader::ZipReader() : m_State(std::make_unique<State>()) {}
ZipReader::~ZipReader() { Close(); }

bool ZipReader::OpenFile(const std::filesystem::path& archive) {
  Close();
  m_State->zip = unzOpen64(archive.c_str());
  List();
  return IsOpen();
}

bool ZipReader::OpenMemory(const void* bytes, size_t size) {
  Close();
  if (bytes == nullptr || size == 0) return false;
  m_State->memory = {};
  m_State->memory.data = static_cast<const char*>(bytes);
  m_State->memory.size = size;
  zlib_filefunc64_def io = StreamFunctions(m_State->memory);
  m_State->zip = unzOpen2_64("memory", &io);
  List();
  return IsOpen();
}

bool ZipReader::IsOpen() const { return m_State->zip != nullptr; }

void ZipReader::Close() {
  if (m_State->zip != nullptr) unzClose(m_State->zip);
  m_State->zip = nullptr;
  m_State->positions.clear();
  m_State->byName.clear();
  m_Entries.clear();
  m_Complete = false;
}

void ZipReader::List() {
  unzFile zip = m_State->zip;
  if (zip == nullptr) return;
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return;
  int step = unzGoToFirstFile(zip);
  for (uint64_t i = 0; i < global.number_entry; ++i) {
    unz_file_info64 raw{};
    char name[kMaxEntryName + 1] = {};
    unz64_file_pos pos{};
    if (step != UNZ_OK || unzGetCurrentFileInfo64(zip, &raw, name, kMaxEntryName, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzGetFilePos64(zip, &pos) != UNZ_OK)
      return;
    m_Entries.push_back(Describe(name, raw));
    m_State->positions.push_back(pos);
    m_State->byName.emplace(m_Entries.back().name, m_Entries.size() - 1);
    step = unzGoToNextFile(zip);
  }
  m_Complete = true;
}

int ZipReader::Find(std::string_view name, bool ignoreCase) const {
  if (!ignoreCase) {
    const auto at = m_State->byName.find(std::string(name));
    return at == m_State->byName.end() ? -1 : static_cast<int>(at->second);
  }
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    if (SameName(m_Entries[i].name, name, ignoreCase)) return static_cast<int>(i);
  }
  return -1;
}

bool ZipReader::ReadInPieces(size_t index, uint64_t maxSize, const std::function<bool(std::string_view)>& piece) {
  if (!IsOpen() || index >= m_Entries.size()) return false;
  const ZipEntryInfo& e = m_Entries[index];
  if (!PlausibleSize(e, maxSize)) return false;
  unzFile zip = m_State->zip;
  if (unzGoToFilePos64(zip, &m_State->positions[index]) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return false;
  std::unique_ptr<char[]> chunk(new char[static_cast<size_t>(std::min<uint64_t>(std::max<uint64_t>(e.size, 1), kReadChunk))]);
  uint64_t done = 0;
  bool ok = true;
  while (ok && done < e.size) {
    const unsigned want = static_cast<unsigned>(std::min<uint64_t>(e.size - done, kReadChunk));
    const int got = unzReadCurrentFile(zip, chunk.get(), want);
    if (got <= 0) ok = false;  // an error, or the data ended before the declared size
    else ok = piece({chunk.get(), static_cast<size_t>(got)});
    done += got > 0 ? static_cast<uint64_t>(got) : 0;
  }
  // Reports a CRC mismatch only when everything was read.
  const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
  return ok && closed && done == e.size;
}

bool ZipReader::Read(size_t index, std::string& out, uint64_t maxSize) {
  out.clear();
  if (index < m_Entries.size() && PlausibleSize(m_Entries[index], maxSize))
    out.reserve(static_cast<size_t>(m_Entries[index].size));
  if (ReadInPieces(index, maxSize, [&](std::string_view piece) {
        out.append(piece);
        return true;
      }))
    return true;
  out.clear();
  return false;
}

bool ZipReader::Read(std::string_view name, std::string& out, uint64_t maxSize) {
  const int index = Find(name);
  if (index < 0) {
    out.clear();
    return false;
  }
  return Read(static_cast<size_t>(index), out, maxSize);
}

struct ZipWriter::State {
  MemoryStream memory;
  zipFile zip = nullptr;
};

ZipWriter::ZipWriter() : m_State(std::make_unique<State>()) {}
ZipWriter::~ZipWriter() { Close(); }

bool ZipWriter::CreateFile(const std::filesystem::path& archive) {
  Close();
  m_State->zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
  return IsOpen();
}

bool ZipWriter::CreateMemory() {
  Close();
  m_State->memory = {};
  m_State->memory.writable = true;
  zlib_filefunc64_def io = StreamFunctions(m_State->memory);
  m_State->zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io);
  return IsOpen();
}

bool ZipWriter::IsOpen() const { return m_State->zip != nullptr; }

bool ZipWriter::Add(std::string_view name, std::string_view data, const ZipTime& modified) {
  if (!IsOpen()) return false;
  zip_fileinfo info{};
  info.tmz_date.tm_year = static_cast<uInt>(modified.year);
  info.tmz_date.tm_mon = static_cast<uInt>(modified.month - 1);
  info.tmz_date.tm_mday = static_cast<uInt>(modified.day);
  info.tmz_date.tm_hour = static_cast<uInt>(modified.hour);
  info.tmz_date.tm_min = static_cast<uInt>(modified.minute);
  info.tmz_date.tm_sec = static_cast<uInt>(modified.second);
  const std::string entry(name);
  constexpr uint64_t kZip64From = 0xFFFFFFFFull;
  if (zipOpenNewFileInZip64(m_State->zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, data.size() >= kZip64From) != ZIP_OK)
    return false;
  bool wrote = true;
  for (size_t done = 0; wrote && done < data.size();) {
    const unsigned n = static_cast<unsigned>(std::min<size_t>(data.size() - done, kReadChunk));
    wrote = zipWriteInFileInZip(m_State->zip, data.data() + done, n) == ZIP_OK;
    done += n;
  }
  return zipCloseFileInZip(m_State->zip) == ZIP_OK && wrote;
}

bool ZipWriter::Close() {
  if (!IsOpen()) return false;
  const bool ok = zipClose(m_State->zip, nullptr) == ZIP_OK;
  m_State->zip = nullptr;
  return ok;
}

const std::string& ZipWriter::MemoryBytes() const { return m_State->memory.written; }

}  // namespace foundation
