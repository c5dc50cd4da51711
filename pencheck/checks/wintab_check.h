#pragma once
// The Wintab library's system copies against the copies packaged in Pencheck
// (the resource "ZIP_DATA" 133 of the program: "x86/libwintab32.so" and
// "x64/libwintab32.so"), the processes that have a system copy mapped, and
// the restore of the copies. `module` is the executable that carries the
// packaged copies (empty: this program).

#include <cstdint>
#include <string>
#include <vector>

namespace foundation {
class ZBuffer;
}
namespace tools {
class ZipArchive;
}

namespace pencheck {

inline constexpr const char* kPackageResourceType = "ZIP_DATA";
inline constexpr int kPackageResourceId = 133;
inline constexpr const char* kPackagedWintab32 = "x86\\libwintab32.so";
inline constexpr const char* kPackagedWintab64 = "x64\\libwintab32.so";
inline constexpr const char* kRestoreBrokenPackage = "修复程序异常";

// One system copy the installation writes on this system: the compatibility
// folder ("lib32", standing for SysWOW64) only for a 32-bit build on a 64-bit
// kernel, the native folder ("lib", standing for System32) always.
struct WintabCopy {
  std::string path;
  const char* packagedEntry;  // the packaged copy it is restored from
};
std::vector<WintabCopy> InstalledWintabCopies();

// Entry `name` of an open archive: '\' read as '/', letters compared without
// case. True when it exists, is not empty and was read whole.
bool ReadZipEntryFromMemory(tools::ZipArchive& zip, const std::string& name, foundation::ZBuffer& out);

// True when every installed copy exists and carries the packaged 32-bit
// copy's version (an empty packaged version never matches).
bool CompareWintabVersions(const std::string& module = {});

struct WintabVersions {
  std::string sysWow64;  // "lib32" copy; empty when missing or without version
  std::string system32;  // "lib" copy
};
WintabVersions GetWintabVersions();

struct ProcessRecord {
  uint32_t pid = 0;
  std::string exeName;
};
struct WintabHolders {
  std::vector<ProcessRecord> sysWow64;
  std::vector<ProcessRecord> system32;
  bool Empty() const { return sysWow64.empty() && system32.empty(); }
};
// This user's processes (never this one) with a system copy mapped, in
// process-list order, each once per list.
WintabHolders ListWintabProcesses();
// Ends every listed holder by its process id; the number ended. Callers ask
// the user first.
int EndWintabHolders(const WintabHolders& holders);

// kSuccess, kRestoreBrokenPackage when a packaged copy is missing or empty,
// else the system's text for the write that failed (the later copies are then
// not written). Each copy is replaced by a rename, so a process that has the
// old one mapped keeps it.
std::string RestoreWintabFiles(const std::string& module = {});

}  // namespace pencheck
