#pragma once
// What the installation puts outside its program folder and takes out again:
// the Wintab library's system copies (system_paths.h: "lib" and "lib32" of
// the Windows folder stand for System32 and SysWOW64), the udev rule that
// stands for the virtual HID driver (installed only system-wide), the pen
// settings and the suite key. The driver tools do not exist here: their
// command lines go to a recording seam.

#include <memory>
#include <string>
#include <vector>

#include "InstallUpdateUninstall/common/wintab_paths.h"
#include "foundation/identity.h"

namespace setup {

using tools::kSysWow64Dir;
using tools::kSystem32Dir;
using tools::kWintabLibName;

// Payload items (below the program folder).
inline constexpr const char* kWintab32Item = "x86/libwintab32.so";
inline constexpr const char* kWintab64Item = "x64/libwintab32.so";
inline constexpr const char* kHidDriverDir32 = "driver/sha1/HID/i386";
inline constexpr const char* kHidDriverDir64 = "driver/sha1/HID/amd64";
inline constexpr const char* kOldDriverDir32 = "driver/sha1/Penhost/i386";
inline constexpr const char* kOldDriverDir64 = "driver/sha1/Penhost/amd64";
inline constexpr const char* kUdevRuleItem = "driver/udev/70-norvi-tablet.rules";
inline constexpr const char* kUdevRuleName = foundation::kUdevRuleName;
inline constexpr const char* kSuiteKey = "Software\\Penpanel";
inline constexpr const char* kInstallPathValue = "InstallPath";
inline constexpr const char* kDriverToolRecord = "driver-tools.jsonl";

// The driver tools' arguments.
inline constexpr const char* kDevconInstallArgs = "INSTALL vmulti.inf norvi\\tablethid";
inline constexpr const char* kDevconRemoveArgs = "remove norvi\\tablethid";
inline constexpr const char* kDifxArgsTail = " DRIVER_PACKAGE_FORCE DRIVER_PACKAGE_LEGACY_MODE DRIVER_PACKAGE_SILENT";

// The Windows driver tools: each start is recorded (a JSON line with
// "tool", "args", "dir", "hidden", "elevated") in stateDir/kDriverToolRecord.
struct DriverToolStart {
  std::string tool;
  std::string args;
  std::string dir;
};
bool RecordDriverToolStart(const DriverToolStart& start);
// The virtual HID driver's tools in `toolDir`: devcon's install, or devcon's
// removal and DIFxCmd's uninstall of the package. The removal tools' .inf path
// is quoted for the uninstaller (a folder with a blank would split it) and
// given as it is for the diagnosis tool.
enum class InfPath { kQuoted, kAsIs };
void RecordHidToolInstall(const std::filesystem::path& toolDir);
void RecordHidToolRemoval(const std::filesystem::path& toolDir, InfPath infPath);
std::vector<DriverToolStart> ReadDriverToolRecord();

// What the installation could not do on this system, for the finish page
// (translated there); empty when everything is in place.
struct DriverReport {
  std::vector<std::string> missing;
};

// The FileVersion of the last packaged copy InstallDrivers handled.
std::string PackagedWintabVersion();

DriverReport InstallDrivers(const std::string& programDir);
// True when the system copies carry the packaged version; else `error` names
// the first copy that is missing or differs ("32:System32\wintab32.dll is
// not exist", ...). On success the input services are asked to run.
bool CheckWintabFiles(std::string& error);
void RemoveDrivers(const std::string& installDir);
// udev applies a rule the superuser just installed (tablet_input.h); logged.
void ReloadUdev();
// The six pen settings of the Windows input stack, in their order.
void WritePenSettings();

}  // namespace setup
