#include "InstallUpdateUninstall/common/tool_zip.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "InstallUpdateUninstall/common/progress_window.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "foundation/buffer.h"
#include "foundation/log_file.h"
#include "foundation/zip_archive.h"
#include "platform/system/termination.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

using foundation::Log;
using Failure = foundation::ZipUnpackResult::Failure;

std::string UnpackError(const foundation::ZipUnpackResult& r) {
  switch (r.failure) {
    case Failure::None: return {};
    case Failure::Directory: return "payload entry " + std::to_string(r.index) + " cannot be read";
    case Failure::UnsafeName: return "payload entry \"" + r.entry + "\" points outside the program folder";
    case Failure::Folder: {
      char text[1024];
      std::snprintf(text, sizeof(text), kCreateFolderFailFmt, r.path.string().c_str());
      return text;
    }
    case Failure::Damaged: return "payload entry \"" + r.entry + "\" is damaged";
    case Failure::Write: return "cannot write " + r.path.string() + (r.reason.empty() ? "" : ": " + r.reason);
    case Failure::Stopped: return "the program was asked to end; the files written so far are removed";
  }
  return {};
}

}  // namespace

ZipArchive::ZipArchive() : m_Reader(std::make_unique<foundation::ZipReader>()) {}
ZipArchive::~ZipArchive() = default;

bool ZipArchive::OpenMemory(const void* bytes, size_t size) { return m_Reader->OpenMemory(bytes, size); }
bool ZipArchive::OpenFile(const std::string& path) { return m_Reader->OpenFile(path); }
bool ZipArchive::IsOpen() const { return m_Reader->IsOpen(); }
void ZipArchive::Close() { m_Reader->Close(); }

bool ZipArchive::ReadEntry(const std::string& name, foundation::ZBuffer& out) {
  const int index = m_Reader->Find(name);
  if (index < 0 || m_Reader->Entries()[static_cast<size_t>(index)].size == 0) return false;
  std::string bytes;
  if (!m_Reader->Read(static_cast<size_t>(index), bytes, kMaxUnpackEntrySize)) return false;
  if (!out.Alloc(static_cast<uint32_t>(bytes.size()))) return false;
  std::copy(bytes.begin(), bytes.end(), out.Data());
  return true;
}

bool ReadZipEntryFromFile(const std::string& archive, const std::string& name, foundation::ZBuffer& out) {
  ZipArchive zip;
  return zip.OpenFile(archive) && zip.ReadEntry(name, out);
}

bool IsSafeEntryName(std::string_view name) { return foundation::IsSafeZipEntryName(name); }

bool WriteZipEntryToFile(const std::string& target, const std::string& name, const void* bytes, size_t length,
                         bool executable) {
  if (target.empty()) return false;
  return foundation::WriteFileBelow(target, name, {static_cast<const char*>(bytes), length}, executable);
}

UnpackResult UnpackZipBytes(const void* bytes, size_t size, const std::string& target, IProgressWindow* window) {
  UnpackResult result;
  foundation::ZipReader zip;
  if (target.empty() || !zip.OpenMemory(bytes, size)) {
    result.error = "the payload is not a zip archive";
    return result;
  }
  const uint64_t count = zip.Entries().size();
  result.entries = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
  // Ended half way, the installer would leave its staged files behind with no
  // uninstall entry to find them: a termination request waits until they are gone.
  const platform::TerminationDeferral deferral;
  const foundation::ZipUnpackResult unpacked = foundation::UnpackZip(
      zip, target, kMaxUnpackEntrySize,
      [&](uint64_t index, uint64_t total) {
        if (window != nullptr) window->PostMsg(kMsgUnpackProgress, index, static_cast<int64_t>(total));
      },
      [&deferral] { return deferral.Requested(); });
  result.ok = unpacked.ok();
  result.error = UnpackError(unpacked);
  if (unpacked.failure == Failure::Stopped) Log("unpacking stopped: " + result.error);
  result.filesWritten = unpacked.filesWritten;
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
  foundation::ZipReader zip;
  if (!zip.OpenMemory(bytes, size)) return false;
  for (const foundation::ZipEntryInfo& e : zip.Entries()) {
    if (e.folder) continue;
    compressed += e.compressedSize;
    uncompressed += e.size;
  }
  return true;
}

bool SumZipResourceSizes(const std::string& module, uint64_t& compressed, uint64_t& uncompressed) {
  foundation::ZBuffer payload;
  if (LoadResourceToBuffer(module, kPayloadResourceType, kPayloadResourceId, payload) != 1) return false;
  return SumZipEntrySizes(payload.Data(), payload.Size(), compressed, uncompressed);
}

}  // namespace tools
