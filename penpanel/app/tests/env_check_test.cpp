// The driver environment check on the real desktop's terms, below a system
// root of the test's own: the Wintab copies against the reference copy, the
// tablet input service (uinput) and the virtual HID device (the udev rule in
// any rule folder, uinput writable).

#include "penpanel/app/env_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/identity.h"
#include "foundation/sys_helpers.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/base_state.h"
#include "penpanel/base/sys_services.h"
#include "platform/core/system_root.h"
#include "tests/support/temp_dir.h"

namespace penpanel {
namespace {

namespace fs = std::filesystem;

void WriteLibrary(const fs::path& file, const std::string& version) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << "\x7f" "ELF";
  if (!version.empty()) out << foundation::kFileVersionMarker << version << '\0';
  out << "library";
}

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// The real desktop below `root`: no simulated world (another test of this
// program may have left one set), the system root set.
class RealDesktopBelow {
 public:
  explicit RealDesktopBelow(const fs::path& root) : m_Sim(qgetenv("PENSUITE_SIM_DIR")) {
    qunsetenv("PENSUITE_SIM_DIR");
    setenv(platform::kSystemRootVariable, root.c_str(), 1);
  }
  ~RealDesktopBelow() {
    unsetenv(platform::kSystemRootVariable);
    if (!m_Sim.isEmpty()) qputenv("PENSUITE_SIM_DIR", m_Sim);
  }

 private:
  QByteArray m_Sim;
};

// The program's folders and the log the check notes its findings in.
class EnvCheckTest : public ::testing::Test {
  InstalledBaseState m_Base;
  InstalledLogFile m_Log;
};

TEST_F(EnvCheckTest, WintabCopiesCarryTheReferenceVersion) {
  struct Case {
    const char* name;
    const char* reference;  // nullptr: no reference copy
    const char* lib32;      // nullptr: no copy
    const char* lib;
    int bits;
    bool passes;
  } cases[] = {
      {"both match", "2.1", "2.1", "2.1", 64, true},
      {"32-bit system: lib alone", "2.1", nullptr, "2.1", 32, true},
      {"lib32 missing", "2.1", nullptr, "2.1", 64, false},
      {"lib32 differs", "2.1", "2.0", "2.1", 64, false},
      {"lib differs", "2.1", "2.1", "2.2", 64, false},
      {"lib missing", "2.1", "2.1", nullptr, 64, false},
      {"reference without version", "", "", "", 64, false},
      {"no reference copy", nullptr, "2.1", "2.1", 64, false},
  };
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    const fs::path reference = dir.path() / "program" / kWintabReferenceCopy;
    const fs::path windows = dir.path() / "windows";
    if (c.reference) WriteLibrary(reference, c.reference);
    if (c.lib32) WriteLibrary(windows / "lib32" / foundation::kWintabLibName, c.lib32);
    if (c.lib) WriteLibrary(windows / "lib" / foundation::kWintabLibName, c.lib);
    EXPECT_EQ(CheckWintabCopies(Q(reference), Q(windows), c.bits), c.passes) << c.name;
  }
}

// After a system install a user's check looks where the superuser's repair writes, so a
// whole system install asks for no repair at every start.
TEST_F(EnvCheckTest, TheCopiesAreThoseOfTheInstallationTheProgramBelongsTo) {
  testing_support::TempDir root;
  RealDesktopBelow desktop(root.path());
  constexpr uint32_t kUser = 1000;
  EXPECT_EQ(InstallationWindowsDir(0, kUser), Q(root.path() / "usr/local"));
  EXPECT_EQ(InstallationWindowsDir(kUser, kUser), GetWindowsDir());
  EXPECT_EQ(InstallationWindowsDir(0, 0), GetWindowsDir());
}

TEST_F(EnvCheckTest, ServiceAndVirtualHidFollowUinputAndTheRule) {
  testing_support::TempDir root;
  RealDesktopBelow desktop(root.path());
  EXPECT_FALSE(IsWinInkServicePresent());
  EXPECT_FALSE(IsWinInkServiceRunning());
  EXPECT_FALSE(HasVirtualHidDevice());
  fs::create_directories(root.path() / "dev/uinput");  // there, but not writable
  EXPECT_TRUE(IsWinInkServicePresent());
  EXPECT_FALSE(IsWinInkServiceRunning());
  fs::remove(root.path() / "dev/uinput");
  std::ofstream(root.path() / "dev/uinput") << "";
  EXPECT_TRUE(IsWinInkServiceRunning());
  EXPECT_FALSE(HasVirtualHidDevice()) << "no rule yet";
  fs::create_directories(root.path() / "usr/lib/udev/rules.d");
  std::ofstream(root.path() / "usr/lib/udev/rules.d" / foundation::kUdevRuleName) << "rule";
  EXPECT_TRUE(HasVirtualHidDevice());
  EXPECT_TRUE(IsDriverEnvBroken()) << "the Wintab copies are missing";
}

}  // namespace
}  // namespace penpanel
