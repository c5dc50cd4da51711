/*
 * Puts the Wintab copies, the udev rule and the pen settings into the system and takes the copies
 * and the rule out again. InstallDrivers remembers the version of the last packaged library it
 * handled, and CheckWintabFiles later compares the system copies with it, so the check needs an
 * installation earlier in the same process. Starts of the driver tools are not carried out but
 * appended to a record file, which ReadDriverToolRecord reads back. Failed copies are logged or
 * reported and do not stop the remaining steps.
 */
#include "InstallUpdateUninstall/workers/drivers.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "foundation/log_file.h"
#include "platform/core/json_util.h"
#include "platform/system/tablet_input.h"

namespace setup {
namespace fs = std::filesystem;
namespace json = platform::json;
using tools::ZSys;

namespace {

constexpr const char* kOldUninstallBatch = "tabetdriveruninstall.bat";
// Shown on the finish page (translated there).
constexpr const char* kMissingUdevRule = "需要以root身份安装，才能装入数位板和uinput的访问规则(udev)";
constexpr const auto& kInputServices = platform::kTabletInputServices;

// One registry number to write; WritePenSettings goes through the table from top to bottom.
struct PenSetting {
  tools::RegRoot root;
  const char* key;
  const char* name;
  uint32_t value;
};
constexpr PenSetting kPenSettings[] = {
    {tools::RegRoot::kLocalMachine, "SOFTWARE\\Policies\\Microsoft\\TabletPC", "TurnOffPenFeedback", 1},
    {tools::RegRoot::kCurrentUser, "SOFTWARE\\Policies\\Microsoft\\TabletPC", "TurnOffPenFeedback", 1},
    {tools::RegRoot::kCurrentUser, "Software\\Microsoft\\Wisp\\Pen\\SysEventParameters", "FlickMode", 0},
    {tools::RegRoot::kCurrentUser, "Software\\Microsoft\\Wisp\\Pen\\SysEventParameters", "HoldMode", 3},
    {tools::RegRoot::kCurrentUser, "Control Panel\\Cursors", "ContactVisualisation", 0},
    {tools::RegRoot::kCurrentUser, "Control Panel\\Cursors", "GestureVisualisation", 0},
};

// Guards g_PackagedVersion, which one thread may set while another runs the check.
std::mutex g_VersionLock;
std::string g_PackagedVersion;

void SetPackagedVersion(const std::string& version) {
  std::lock_guard lock(g_VersionLock);
  g_PackagedVersion = version;
}

using foundation::Log;

// The error code keeps an unreadable path from throwing; such a path, like a folder, counts as
// absent.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

using tools::SystemDir;
std::string SystemCopy(const char* sub) { return tools::WintabSystemCopy(sub); }

const char* HidDir(int bits) { return bits == 32 ? kHidDriverDir32 : kHidDriverDir64; }
const char* OldDir(int bits) { return bits == 32 ? kOldDriverDir32 : kOldDriverDir64; }

fs::path RecordFile() { return tools::Paths().stateDir / kDriverToolRecord; }

// One packaged copy into a system folder; the result is not examined: the
// check that follows judges the installation.
void CopyWintab(const fs::path& packaged, const char* systemSub) {
  // Remembered before the copy is tried, so that after a failed copy an older system file shows up
  // as a version difference.
  SetPackagedVersion(ZSys::GetFileVersion(packaged.string()));
  std::string result = tools::CopyFileToFolder(packaged.string(), SystemDir(systemSub), false);
  if (result != tools::kSuccess) Log("copying " + packaged.string() + " failed: " + result);
}

bool CheckCopy(const char* systemSub, const std::string& prefix, const char* label, std::string& error) {
  std::string path = SystemCopy(systemSub);
  if (!Exists(path)) {
    error = prefix + label + "\\wintab32.dll is not exist";
    return false;
  }
  std::string packaged = PackagedWintabVersion();
  // An empty version fails as well: without it, a check with no installation before it could
  // accept a file whose version is also empty.
  if (packaged.empty() || ZSys::GetFileVersion(path) != packaged) {
    error = prefix + label + "\\wintab32.dll Version error";
    return false;
  }
  return true;
}

void InstallUdevRule(const fs::path& programDir, int bits, DriverReport& report) {
  fs::path rule = programDir / kUdevRuleItem;
  // A package without the rule has no HID part: nothing is recorded and nothing is reported
  // missing.
  if (!Exists(rule)) return;
  RecordHidToolInstall(programDir / HidDir(bits));
  // Without system-wide rights the rule cannot be put in place. The tool start is already recorded
  // by then, and the finish page gets the hint.
  if (!tools::Paths().systemWide) {
    report.missing.push_back(kMissingUdevRule);
    return;
  }
  std::string dir = tools::Paths().udevRules.string();
  std::string result = tools::CopyFileToFolder(rule.string(), dir, false);
  if (result != tools::kSuccess) {
    Log("InstallDriver_WinTab--udev rule copy fail:" + result);
    report.missing.push_back(kMissingUdevRule);
    return;
  }
  // Reached only after a successful copy, since udev has nothing new to read otherwise.
  ReloadUdev();
}

}  // namespace

// Appends one compact JSON object per line, so earlier starts stay in the file and their order is
// kept. False when the folder or the file cannot be written.
bool RecordDriverToolStart(const DriverToolStart& start) {
  Json::Value line(Json::objectValue);
  line["tool"] = start.tool;
  line["args"] = start.args;
  line["dir"] = start.dir;
  line["hidden"] = true;
  line["elevated"] = true;
  if (!tools::CreateFolderTree(RecordFile().parent_path().string())) return false;
  std::ofstream out(RecordFile(), std::ios::app);
  out << json::ToCompact(line) << "\n";
  return static_cast<bool>(out);
}

void RecordHidToolInstall(const fs::path& toolDir) {
  RecordDriverToolStart({(toolDir / "devcon.exe").string(), kDevconInstallArgs, toolDir.string()});
}

void RecordHidToolRemoval(const fs::path& toolDir, InfPath infPath) {
  RecordDriverToolStart({(toolDir / "devcon.exe").string(), kDevconRemoveArgs, toolDir.string()});
  const std::string inf = (toolDir / "vmulti.inf").string();
  // With a folder such as /opt/My Suite the quotes keep the path together as one argument after
  // /u.
  const std::string arg = infPath == InfPath::kQuoted ? "\"" + inf + "\"" : inf;
  RecordDriverToolStart({(toolDir / "DIFxCmd.exe").string(), "/u " + arg + kDifxArgsTail, toolDir.string()});
}

std::vector<DriverToolStart> ReadDriverToolRecord() {
  std::vector<DriverToolStart> out;
  std::ifstream in(RecordFile());
  std::string text;
  while (std::getline(in, text)) {
    Json::Value line;
    // A damaged line is passed over and the ones after it are still read. A missing file gives an
    // empty list.
    if (!json::Parse(text, line)) continue;
    out.push_back({json::GetString(line, "tool"), json::GetString(line, "args"), json::GetString(line, "dir")});
  }
  return out;
}

std::string PackagedWintabVersion() {
  std::lock_guard lock(g_VersionLock);
  return g_PackagedVersion;
}

DriverReport InstallDrivers(const std::string& programDir) {
  DriverReport report;
  fs::path p(programDir);
  int bits = ZSys::GetSystemBits();
  Log("ZSys::GetSystemBits==" + std::to_string(bits));
  // On 64 bits the 32-bit library goes to SysWOW64 and the 64-bit one to System32, as Windows
  // names them. The 64-bit copy comes last, so its version is the one remembered, and both
  // packaged libraries have to carry the same version to pass the check.
  if (bits == 64) {
    if (Exists(p / kWintab32Item)) CopyWintab(p / kWintab32Item, kSysWow64Dir);
    CopyWintab(p / kWintab64Item, kSystem32Dir);
  } else if (Exists(p / kWintab32Item)) {
    CopyWintab(p / kWintab32Item, kSystem32Dir);
  }
  InstallUdevRule(p, bits, report);
  WritePenSettings();
  // RemoveOldVersion of a later installation reads this value to find the folder whose drivers it
  // removes.
  tools::SetRegString(kSuiteKey, kInstallPathValue, programDir);
  return report;
}

bool CheckWintabFiles(std::string& error) {
  error.clear();
  if (ZSys::GetSystemBits() == 64) {
    if (!CheckCopy(kSysWow64Dir, "64:", "SysWOW64", error)) return false;
    if (!CheckCopy(kSystem32Dir, "64:", "System32", error)) return false;
  } else if (!CheckCopy(kSystem32Dir, "32:", "System32", error)) {
    return false;
  }
  // Reached only when the copies have passed, so a failed check leaves the services as they are.
  for (const char* service : kInputServices) ZSys::EnsureServiceRunning(service);
  return true;
}

void ReloadUdev() {
  const platform::Result<void> done = platform::ReloadUdevRules();
  Log(done ? std::string("udev rules reloaded") : "reloading the udev rules failed: " + done.error().Text());
}

void WritePenSettings() {
  for (const auto& s : kPenSettings) tools::SetRegDword(s.root, s.key, s.name, s.value);
}

// Needs the program folder still in place, because the batch file and the rule item inside it
// decide which removals are recorded.
void RemoveDrivers(const std::string& installDir) {
  fs::path f(installDir);
  int bits = ZSys::GetSystemBits();
  if (bits == 64) tools::DeleteOneFile(SystemCopy(kSysWow64Dir));
  tools::DeleteOneFile(SystemCopy(kSystem32Dir));
  tools::DeleteRegKeyTree(tools::RegRoot::kLocalMachine, kSuiteKey);
  fs::path batch = f / OldDir(bits) / kOldUninstallBatch;
  if (Exists(batch)) RecordDriverToolStart({batch.string(), "", batch.parent_path().string()});
  // The packaged rule shows that this installation had the HID part; without it the system's rule
  // file is left alone.
  if (!Exists(f / kUdevRuleItem)) return;
  RecordHidToolRemoval(f / HidDir(bits), InfPath::kQuoted);
  if (tools::Paths().systemWide) tools::DeleteOneFile((tools::Paths().udevRules / kUdevRuleName).string());
}

}  // namespace setup
