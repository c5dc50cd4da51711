// The driver environment check: Penhost's program and a pen output decide.

#include "penpanel/app/env_check.h"

#include "platform/inject/inject_seams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace penpanel {
namespace {

namespace fs = std::filesystem;

TEST(EnvCheckTest, DriverProgramAndOutputDecide) {
  testing_support::TempDir dir;
  const fs::path exe = dir.path() / "penhost";
  const fs::path plain = dir.path() / "plain";
  std::ofstream(exe) << "x";
  std::ofstream(plain) << "x";
  fs::permissions(exe, fs::perms::owner_all);
  fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
  const QString exePath = QString::fromStdString(exe.string());
  struct Case {
    const char* name;
    QString path;
    platform::PenOutputCheck output;
    bool present;
  } cases[] = {
      {"simulated", exePath, {true, false, false}, true},
      {"uinput", exePath, {false, true, false}, true},
      {"xtest", exePath, {false, false, true}, true},
      {"no output", exePath, {false, false, false}, false},
      {"no program", QString::fromStdString((dir.path() / "missing").string()), {true, true, true}, false},
      {"not executable", QString::fromStdString(plain.string()), {true, true, true}, false},
      {"a folder", QString::fromStdString(dir.path().string()), {true, true, true}, false},
  };
  for (const Case& c : cases) {
    QString missing;
    EXPECT_EQ(DriverPiecesPresent(c.path, c.output, missing), c.present) << c.name;
    EXPECT_EQ(missing.isEmpty(), c.present) << c.name;
  }
  // What this machine's Windows checks mean here: nothing to find, nothing missing.
  EXPECT_TRUE(CheckWintabDlls());
  EXPECT_TRUE(IsWinInkServicePresent());
  EXPECT_TRUE(IsWinInkServiceRunning());
}

}  // namespace
}  // namespace penpanel
