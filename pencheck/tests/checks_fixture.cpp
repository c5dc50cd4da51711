#include "pencheck/tests/checks_fixture.h"

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/wintab_paths.h"
#include "InstallUpdateUninstall/workers/drivers.h"
#include "pencheck/checks/virtual_hid.h"
#include "platform/core/system_root.h"

#include <cstdlib>

namespace pencheck_test {
namespace fs = std::filesystem;

std::string WintabBytes(const std::string& version, const std::string& tail) {
  std::string bytes = std::string("\x7f" "ELF", 4);
  if (!version.empty()) bytes += std::string(tools::kFileVersionMarker) + version + std::string(1, '\0');
  return bytes + tail;
}

std::chrono::system_clock::time_point SkippingClock::Now() {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000000 + m_Tick));
}

CheckWorld::CheckWorld(bool systemWide) : m_Root(systemWide), m_Clock(std::make_shared<SkippingClock>()) {
  platform::InstallClock(m_Clock);
  // The device node and the rule folders the platform looks at lie below the same root.
  setenv(platform::kSystemRootVariable, Root().c_str(), 1);
}

CheckWorld::~CheckWorld() {
  unsetenv(platform::kSystemRootVariable);
  platform::InstallClock(std::make_shared<platform::SystemClock>());
}

std::string CheckWorld::WriteProgram(const std::vector<tool_test::ZipItem>& entries) {
  static int count = 0;
  const fs::path file = Root() / ("program" + std::to_string(++count));
  tool_test::WriteModule(file, {{"ZIP_DATA/133", tool_test::MakeZip(entries)}});
  return file.string();
}

std::string CheckWorld::GoodProgram() {
  return WriteProgram({{"x86/libwintab32.so", WintabBytes(kPackagedVersion, "x86 copy")},
                       {"x64/libwintab32.so", WintabBytes(kPackagedVersion, "x64 copy")}});
}

fs::path CheckWorld::NativeCopy() const { return tools::WintabSystemCopy(tools::kSystem32Dir); }

fs::path CheckWorld::InstallSuite(bool withRule) {
  const fs::path folder = Root() / "opt" / "Penpanel";
  fs::create_directories(folder);
  if (withRule) tool_test::WriteFile(folder / setup::kUdevRuleItem, "KERNEL==\"uinput\", TAG+=\"uaccess\"\n");
  tools::SetRegString("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Penpanel", "InstallPath",
                      folder.string());
  return folder;
}

fs::path CheckWorld::InstalledRule() const { return tools::Paths().udevRules / setup::kUdevRuleName; }

void CheckWorld::MakeUinput() { tool_test::WriteFile(pencheck::UinputDevicePath(), ""); }

}  // namespace pencheck_test
