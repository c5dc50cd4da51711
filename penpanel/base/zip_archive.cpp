/*
 * Reads and writes zip archives through minizip, either in a file or in a byte array. For the
 * in-memory case, the Mem functions give minizip a file interface over a MemFile, which points at
 * an array inside the reader's or writer's State. The reader lists the directory once on
 * construction and remembers where each entry lies, so FileData can jump straight to it. The
 * writer adds whole entries one by one, and the archive is complete only after Close, which the
 * destructor also calls.
 */
#include "penpanel/base/zip_archive.h"

#include <QFileInfo>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace penpanel {
namespace {

// Unix file type bits; together with the permissions they form the mode that sits in the upper 16
// bits of an entry's external attributes.
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixSymLink = 0120000;
constexpr uint32_t kUnixDir = 0040000;
constexpr int kZipMaxName = 1024;

// A growable byte array as minizip's file functions, for in-memory archives.
struct MemFile {
  QByteArray* bytes;
  qint64 pos = 0;
};

voidpf MemOpen(voidpf opaque, const void*, int) {
  // The name is ignored: the opaque pointer is the stream itself, and opening just rewinds it.
  auto* mem = static_cast<MemFile*>(opaque);
  mem->pos = 0;
  return mem;
}

uLong MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* mem = static_cast<MemFile*>(stream);
  // A position beyond the end leaves nothing to read, so the count is 0 and never negative. With
  // 10 bytes and position 8, a request for 5 returns 2.
  const qint64 left = std::max<qint64>(0, mem->bytes->size() - mem->pos);
  const qint64 n = std::min<qint64>(left, static_cast<qint64>(size));
  if (n > 0) std::memcpy(buf, mem->bytes->constData() + mem->pos, static_cast<size_t>(n));
  mem->pos += n;
  return static_cast<uLong>(n);
}

uLong MemWrite(voidpf, voidpf stream, const void* buf, uLong size) {
  auto* mem = static_cast<MemFile*>(stream);
  const qint64 end = mem->pos + static_cast<qint64>(size);
  // The array grows but never shrinks here, because minizip seeks back to fill in an entry's
  // header after writing its data. Writing 4 bytes at position 14 of a 100-byte array leaves its
  // size at 100.
  if (end > mem->bytes->size()) mem->bytes->resize(static_cast<int>(end));
  std::memcpy(mem->bytes->data() + mem->pos, buf, size);
  mem->pos = end;
  return size;
}

ZPOS64_T MemTell(voidpf, voidpf stream) { return static_cast<ZPOS64_T>(static_cast<MemFile*>(stream)->pos); }

long MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* mem = static_cast<MemFile*>(stream);
  // An origin that is neither current nor end counts from the start.
  qint64 base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = mem->pos;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = mem->bytes->size();
  // The offset arrives unsigned; converting it to a signed type restores a negative step back from
  // the current position or the end.
  const qint64 pos = base + static_cast<qint64>(offset);
  if (pos < 0) return -1;
  mem->pos = pos;
  return 0;
}

// There is nothing to release, since the MemFile belongs to the State.
int MemClose(voidpf, voidpf) { return 0; }
int MemError(voidpf, voidpf) { return 0; }

zlib_filefunc64_def MemFunctions(MemFile* mem) {
  zlib_filefunc64_def f{};
  f.zopen64_file = [](voidpf opaque, const void* name, int mode) { return MemOpen(opaque, name, mode); };
  f.zread_file = MemRead;
  f.zwrite_file = MemWrite;
  f.ztell64_file = MemTell;
  f.zseek64_file = MemSeek;
  f.zclose_file = MemClose;
  f.zerror_file = MemError;
  // Handed back by minizip as the first argument of each call, so the MemFile must outlive the
  // open archive.
  f.opaque = mem;
  return f;
}

QDateTime DosTime(const tm_unz& t) {
  // Months count from 0 in the zip structure and from 1 in QDate: December is 11 there and 12
  // here.
  return QDateTime(QDate(static_cast<int>(t.tm_year), static_cast<int>(t.tm_mon) + 1, static_cast<int>(t.tm_mday)),
                   QTime(static_cast<int>(t.tm_hour), static_cast<int>(t.tm_min), static_cast<int>(t.tm_sec)));
}

}  // namespace

struct ZipReader::State {
  QByteArray bytes;
  // Holds the address of the neighbouring member, so a State must stay where it was created; the
  // unique_ptr in the reader sees to that.
  MemFile mem{&bytes};
  unzFile zip = nullptr;
  // Where each entry's record lies, by its exact name (the first of equal names):
  // a look-up goes there at once instead of reading the directory through.
  std::unordered_map<std::string, unz64_file_pos> where;
};

ZipReader::ZipReader(const QString& path) : m_State(std::make_unique<State>()) {
  // A failed open leaves the handle null: Load then does nothing, the entry list stays empty and
  // IsReadable is false.
  m_State->zip = unzOpen64(QFile::encodeName(path).constData());
  m_DeviceSize = QFileInfo(path).size();
  Load();
}

ZipReader::ZipReader(QByteArray bytes) : m_State(std::make_unique<State>()) {
  // The bytes must be in place before the open call, which already reads the archive's directory
  // through the MemFile.
  m_State->bytes = std::move(bytes);
  m_DeviceSize = m_State->bytes.size();
  zlib_filefunc64_def f = MemFunctions(&m_State->mem);
  m_State->zip = unzOpen2_64("memory", &f);
  Load();
}

ZipReader::~ZipReader() {
  // Closed before the State is destroyed, because an in-memory archive still refers to its
  // MemFile.
  if (m_State->zip) unzClose(m_State->zip);
}

bool ZipReader::IsReadable() const { return m_State->zip != nullptr; }

void ZipReader::Load() {
  unzFile zip = m_State->zip;
  if (!zip) return;
  // The loop ends at the last entry or at the first error, and keeps the entries gathered so far.
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    // minizip adds no terminator to a name that fills the buffer, so the extra zeroed byte ends
    // it.
    char name[kZipMaxName + 1] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, kZipMaxName, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    unz64_file_pos pos{};
    if (unzGetFilePos64(zip, &pos) == UNZ_OK) m_State->where.emplace(name, pos);
    ZipEntryInfo e;
    e.filePath = QString::fromUtf8(name);
    // Attributes of 0x81A40000 give mode 0x81A4, octal 100644: a regular file with permissions
    // 0644.
    const uint32_t mode = static_cast<uint32_t>(info.external_fa >> 16);
    // The high byte of the version field names the system that made the archive, and 3 is Unix.
    // Only then are the type bits used.
    const bool fromUnix = (info.version >> 8) == 3;
    e.isSymLink = fromUnix && (mode & kUnixTypeMask) == kUnixSymLink;
    // A link is ruled out first, so exactly one of isSymLink, isDir and isFile is true. A trailing
    // slash marks a directory whatever system made the archive.
    e.isDir = !e.isSymLink && (e.filePath.endsWith(QChar('/')) || (fromUnix && (mode & kUnixTypeMask) == kUnixDir));
    e.isFile = !e.isDir && !e.isSymLink;
    e.permissions = mode & 07777;
    e.crc = static_cast<uint32_t>(info.crc);
    e.size = static_cast<qint64>(info.uncompressed_size);
    e.lastModified = DosTime(info.tmu_date);
    m_Entries.push_back(std::move(e));
  }
}

// Returns an empty array for a missing name, a failed read or an entry that is itself empty.
// Although const, it moves the archive handle's current entry, so calls on one reader must not
// overlap.
QByteArray ZipReader::FileData(const QString& name) const {
  unzFile zip = m_State->zip;
  if (!zip) return {};
  const auto at = m_State->where.find(name.toStdString());
  if (at == m_State->where.end() || unzGoToFilePos64(zip, &at->second) != UNZ_OK) return {};
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return {};
  // The size must fit the int that the array is built with.
  if (info.uncompressed_size >= 0x7FFFFFFF || unzOpenCurrentFile(zip) != UNZ_OK) return {};
  QByteArray out(static_cast<int>(info.uncompressed_size), '\0');
  const int got = out.isEmpty() ? 0 : unzReadCurrentFile(zip, out.data(), static_cast<unsigned>(out.size()));
  // minizip compares the checksum only once the whole entry has been read, which is why the read
  // asks for the full size in one call.
  const int closed = unzCloseCurrentFile(zip);  // checks the CRC
  if (got != out.size() || closed != UNZ_OK) return {};
  return out;
}

struct ZipWriter::State {
  QByteArray scratch;
  MemFile mem{&scratch};
  // Receives the finished archive in Close, so it must live until then; null when writing to a
  // file.
  QByteArray* target = nullptr;
  zipFile zip = nullptr;
};

ZipWriter::ZipWriter(const QString& path) : m_State(std::make_unique<State>()) {
  m_State->zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
}

ZipWriter::ZipWriter(QByteArray* target) : m_State(std::make_unique<State>()) {
  m_State->target = target;
  zlib_filefunc64_def f = MemFunctions(&m_State->mem);
  m_State->zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &f);
}

ZipWriter::~ZipWriter() { Close(); }

bool ZipWriter::IsWritable() const { return m_State->zip != nullptr; }

bool ZipWriter::AddFile(const QString& name, const QByteArray& data) {
  if (!m_State->zip) return false;
  // The date number stays 0 in the zeroed structure, which makes minizip build the stamp from the
  // tmz_date fields set below.
  zip_fileinfo info{};
  const QDateTime now = QDateTime::currentDateTime();
  info.tmz_date.tm_year = static_cast<uInt>(now.date().year());
  info.tmz_date.tm_mon = static_cast<uInt>(now.date().month() - 1);
  info.tmz_date.tm_mday = static_cast<uInt>(now.date().day());
  info.tmz_date.tm_hour = static_cast<uInt>(now.time().hour());
  info.tmz_date.tm_min = static_cast<uInt>(now.time().minute());
  info.tmz_date.tm_sec = static_cast<uInt>(now.time().second());
  if (zipOpenNewFileInZip64(m_State->zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                            nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, data.size() >= 0x7FFFFFFF) != ZIP_OK) {
    return false;
  }
  // An entry without data needs no write call.
  const bool wrote = data.isEmpty() ||
                     zipWriteInFileInZip(m_State->zip, data.constData(), static_cast<unsigned>(data.size())) == ZIP_OK;
  // The close comes first in the condition, so that the entry is closed after a failed write too
  // and another can be opened.
  return zipCloseFileInZip(m_State->zip) == ZIP_OK && wrote;
}

bool ZipWriter::Close() {
  if (!m_State->zip) return false;
  const bool ok = zipClose(m_State->zip, nullptr) == ZIP_OK;
  // Cleared so that a second Close, such as the destructor's, returns false without touching the
  // archive again.
  m_State->zip = nullptr;
  // Copied after zipClose, since that call writes the central directory at the end of the archive.
  if (m_State->target) *m_State->target = m_State->scratch;
  return ok;
}

}  // namespace penpanel
