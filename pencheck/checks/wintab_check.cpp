#include "pencheck/checks/wintab_check.h"

#include <filesystem>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/wintab_paths.h"
#include "InstallUpdateUninstall/common/tool_zip.h"
#include "InstallUpdateUninstall/penkill/penkill.h"
#include "platform/core/atomic_file.h"
#include "foundation/buffer.h"
#include "foundation/log_file.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "foundation/zip_archive.h"
#include "platform/system/process_list.h"

namespace pencheck {
namespace fs = std::filesystem;

namespace {

using foundation::Log;

// The packaged archive of `module`; false when the program carries none.
bool LoadPackage(const std::string& module, foundation::ZBuffer& bytes, tools::ZipArchive& zip) {
  if (tools::LoadResourceToBuffer(module, kPackageResourceType, kPackageResourceId, bytes) <= 0) {
    Log("the packaged Wintab copies are missing");
    return false;
  }
  return zip.OpenMemory(bytes.Data(), bytes.Size());
}

std::vector<ProcessRecord> Holders(const std::string& path) {
  std::vector<ProcessRecord> out;
  for (const auto& h : penkill::ListProcessesWithModule(path)) out.push_back({h.pid, h.exeName});
  return out;
}

std::string VersionOf(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) ? tools::ZSys::GetFileVersion(path) : std::string();
}

// Writes `data` over `path` through a new file renamed into place; "" or the
// system's text for what failed.
std::string ReplaceFile(const std::string& path, const foundation::ZBuffer& data) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) return ec.message();
  auto file = platform::AtomicFile::Create(path, 0755);
  if (!file) return foundation::GetSystemErrorText(file.error().code);
  platform::Result<void> done = (*file)->Write(data.View());
  if (done) done = (*file)->Commit();
  return done ? std::string() : foundation::GetSystemErrorText(done.error().code);
}

}  // namespace

std::vector<WintabCopy> InstalledWintabCopies() {
  std::vector<WintabCopy> out;
  if (tools::ZSys::GetSystemBits() == 64) {
    out.push_back({tools::WintabSystemCopy(tools::kSysWow64Dir), kPackagedWintab32});
    out.push_back({tools::WintabSystemCopy(tools::kSystem32Dir), kPackagedWintab64});
  } else {
    out.push_back({tools::WintabSystemCopy(tools::kSystem32Dir), kPackagedWintab32});
  }
  return out;
}

bool ReadZipEntryFromMemory(tools::ZipArchive& zip, const std::string& name, foundation::ZBuffer& out) {
  constexpr bool kIgnoreCase = true;
  const int index = zip.Reader().Find(name, kIgnoreCase);
  return index >= 0 && zip.ReadEntry(zip.Reader().Entries()[static_cast<size_t>(index)].name, out);
}

bool CompareWintabVersions(const std::string& module) {
  std::string packaged;
  {
    foundation::ZBuffer bytes;
    tools::ZipArchive zip;
    foundation::ZBuffer x86;
    if (LoadPackage(module, bytes, zip) && ReadZipEntryFromMemory(zip, kPackagedWintab32, x86)) {
      packaged = tools::GetFileVersionOfBytes(x86.View());
    }
  }
  if (packaged.empty()) return false;
  for (const WintabCopy& copy : InstalledWintabCopies()) {
    const std::string installed = VersionOf(copy.path);
    if (installed != packaged) {
      Log(copy.path + " carries version \"" + installed + "\", want " + packaged);
      return false;
    }
  }
  return true;
}

WintabVersions GetWintabVersions() {
  return {VersionOf(tools::WintabSystemCopy(tools::kSysWow64Dir)),
          VersionOf(tools::WintabSystemCopy(tools::kSystem32Dir))};
}

WintabHolders ListWintabProcesses() {
  return {Holders(tools::WintabSystemCopy(tools::kSysWow64Dir)), Holders(tools::WintabSystemCopy(tools::kSystem32Dir))};
}

int EndWintabHolders(const WintabHolders& holders) {
  int ended = 0;
  for (const auto* list : {&holders.sysWow64, &holders.system32}) {
    for (const ProcessRecord& p : *list) {
      if (platform::KillProcess(p.pid)) {
        ++ended;
        Log("ended " + p.exeName + " (" + std::to_string(p.pid) + "), it held the Wintab library");
      }
    }
  }
  return ended;
}

std::string RestoreWintabFiles(const std::string& module) {
  foundation::ZBuffer bytes;
  tools::ZipArchive zip;
  foundation::ZBuffer x86;
  foundation::ZBuffer x64;
  if (!LoadPackage(module, bytes, zip) || !ReadZipEntryFromMemory(zip, kPackagedWintab32, x86) ||
      !ReadZipEntryFromMemory(zip, kPackagedWintab64, x64)) {
    return kRestoreBrokenPackage;
  }
  for (const WintabCopy& copy : InstalledWintabCopies()) {
    const foundation::ZBuffer& data = copy.packagedEntry == kPackagedWintab32 ? x86 : x64;
    std::string error = ReplaceFile(copy.path, data);
    if (!error.empty()) {
      Log("restoring " + copy.path + " failed: " + error);
      return error;
    }
  }
  return tools::kSuccess;
}

}  // namespace pencheck
