// UnpackZip and the entry-name check of zip_archive.h.

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "foundation/zip_archive.h"
#include "platform/core/atomic_file.h"

namespace foundation {
namespace fs = std::filesystem;

namespace {

using Failure = ZipUnpackResult::Failure;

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
fs::path NormalTarget(const fs::path& target) {
  fs::path t = target.lexically_normal();
  if (!t.has_filename() && t.has_parent_path() && t != t.root_path()) t = t.parent_path();
  return t;
}

fs::path Join(const fs::path& target, std::string_view name) {
  fs::path path = target;
  for (const auto& part : NameParts(name)) path /= part;
  return path;
}

// True when every existing folder on the way from `target` to `name` is a
// folder and not a link, so a write there stays inside, and a file would not
// land on a folder. A file's own name may be a link: the rename into place
// replaces it.
bool StaysInside(const fs::path& target, std::string_view name, bool file) {
  fs::path at = target;
  std::error_code ec;
  const std::vector<std::string> parts = NameParts(name);
  for (size_t i = 0; i < parts.size(); ++i) {
    at /= parts[i];
    const fs::file_status status = fs::symlink_status(at, ec);
    const bool last = i + 1 == parts.size();
    if (fs::is_symlink(status)) return last && file;
    if (!fs::exists(status)) return true;
    if (last ? file == fs::is_directory(status) : !fs::is_directory(status)) return false;
  }
  return true;
}

ZipUnpackResult Failed(Failure failure, uint64_t index, const ZipEntryInfo* entry, fs::path path,
                       std::string reason = {}) {
  ZipUnpackResult r;
  r.failure = failure;
  r.index = index;
  if (entry != nullptr) r.entry = entry->name;
  r.path = std::move(path);
  r.reason = std::move(reason);
  return r;
}

// Every entry before anything is written: a payload is refused whole.
ZipUnpackResult CheckAll(const ZipReader& zip, const fs::path& target, uint64_t maxEntrySize) {
  const auto& entries = zip.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const ZipEntryInfo& e = entries[i];
    if (!IsSafeZipEntryName(e.name)) return Failed(Failure::UnsafeName, i, &e, {});
    const fs::path path = Join(target, e.name);
    if (!StaysInside(target, e.name, !e.folder)) return Failed(e.folder ? Failure::Folder : Failure::Write, i, &e, path);
    if (!e.folder && e.size > maxEntrySize) return Failed(Failure::Damaged, i, &e, path);
  }
  return {};
}

bool MakeFolders(const fs::path& folder, std::string& reason) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) reason = ec.message();
  return !ec && fs::is_directory(folder, ec);
}

// target/name written by `fill` to a new temporary file beside it, closed;
// nothing and `reason` when it cannot be (`fill` gives its own reason).
std::unique_ptr<platform::AtomicFile> StageFile(const fs::path& target, std::string_view name, bool executable,
                                               std::string& reason,
                                               const std::function<bool(platform::AtomicFile&)>& fill) {
  const fs::path path = Join(target, name);
  if (!MakeFolders(path.parent_path(), reason)) return nullptr;
  // A folder made above may have been swapped for a link meanwhile.
  if (!StaysInside(target, name, true)) {
    reason = "a link on the way";
    return nullptr;
  }
  // Like any program's files, they are left for the system to write out.
  constexpr mode_t kProgram = 0755;
  constexpr mode_t kData = 0644;
  platform::Result<std::unique_ptr<platform::AtomicFile>> file =
      platform::AtomicFile::Create(path, executable ? kProgram : kData, platform::AtomicFile::Sync::kLeaveToSystem);
  if (!file) {
    reason = file.error().Text();
    return nullptr;
  }
  if (!fill(**file)) return nullptr;
  // A payload may hold more files than a process may keep open.
  if (platform::Result<void> closed = (*file)->Close(); !closed) {
    reason = closed.error().Text();
    return nullptr;
  }
  return std::move(*file);
}

// A fill for StageFile that writes `data`.
std::function<bool(platform::AtomicFile&)> WriteAll(std::string_view data, std::string& reason) {
  return [data, &reason](platform::AtomicFile& file) {
    platform::Result<void> wrote = file.Write(data);
    if (!wrote) reason = wrote.error().Text();
    return wrote.ok();
  };
}

}  // namespace

bool WriteFileBelow(const fs::path& targetFolder, std::string_view name, std::string_view data, bool executable) {
  if (!IsSafeZipEntryName(name)) return false;
  const fs::path target = NormalTarget(targetFolder);
  if (!StaysInside(target, name, true)) return false;
  std::string reason;
  std::unique_ptr<platform::AtomicFile> file = StageFile(target, name, executable, reason, WriteAll(data, reason));
  return file && file->Commit();
}

bool IsSafeZipEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  if (name.find('\0') != std::string_view::npos) return false;
  const std::vector<std::string> parts = NameParts(name);
  if (parts.empty()) return false;
  return std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p == ".."; });
}

ZipUnpackResult UnpackZip(ZipReader& zip, const fs::path& targetFolder, uint64_t maxEntrySize,
                          const std::function<void(uint64_t index, uint64_t count)>& fileDone,
                          const std::function<bool()>& stop) {
  const auto stopped = [&stop] { return stop && stop(); };
  if (!zip.IsOpen() || !zip.DirectoryComplete()) return Failed(Failure::Directory, zip.Entries().size(), nullptr, {});
  const fs::path target = NormalTarget(targetFolder);
  if (ZipUnpackResult checked = CheckAll(zip, target, maxEntrySize); !checked.ok()) return checked;

  const auto& entries = zip.Entries();
  std::vector<std::unique_ptr<platform::AtomicFile>> pending;
  // Returning drops the files staged so far.
  for (size_t i = 0; i < entries.size(); ++i) {
    const ZipEntryInfo& e = entries[i];
    const fs::path path = Join(target, e.name);
    if (stopped()) return Failed(Failure::Stopped, i, &e, path);
    std::string reason;
    if (e.folder) {
      if (!MakeFolders(path, reason)) return Failed(Failure::Folder, i, &e, path, reason);
      continue;
    }
    // Inflated straight into the file: a damaged entry is told from a failed write.
    bool damaged = false;
    std::unique_ptr<platform::AtomicFile> file =
        StageFile(target, e.name, e.executable, reason, [&](platform::AtomicFile& out) {
          bool written = true;
          damaged = !zip.ReadInPieces(i, maxEntrySize, [&](std::string_view piece) {
            if (stopped()) return written = false;
            platform::Result<void> wrote = out.Write(piece);
            if (!wrote) reason = wrote.error().Text();
            return written = wrote.ok();
          }) && written;
          return written && !damaged;
        });
    if (stopped()) return Failed(Failure::Stopped, i, &e, path);
    if (damaged) return Failed(Failure::Damaged, i, &e, path);
    if (!file) return Failed(Failure::Write, i, &e, path, reason);
    pending.push_back(std::move(file));
    if (fileDone) fileDone(i, entries.size());
  }
  // Every file is written: now they replace the old ones.
  if (stopped()) return Failed(Failure::Stopped, entries.size(), nullptr, {});
  ZipUnpackResult result;
  for (const auto& file : pending) {
    if (platform::Result<void> done = file->Commit(); !done)
      return Failed(Failure::Write, 0, nullptr, {}, done.error().Text());
    ++result.filesWritten;
  }
  return result;
}

}  // namespace foundation
