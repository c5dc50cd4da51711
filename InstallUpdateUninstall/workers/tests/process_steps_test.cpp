// The removal machinery's process steps with real processes: Uninstall moves
// itself to the temporary folder and deletes its copy there, and the installer
// starts a previous version's Uninstall. (That an installation waits for that
// removal is shown with the real programs: tests/e2e/setup_install_test.cpp.)

#include <gtest/gtest.h>

#include <filesystem>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "platform/core/json_util.h"
#include "platform/system/process.h"
#include "tests/support/child_process.h"

namespace {
namespace fs = std::filesystem;
using tool_test::ReadFile;
using tool_test::ScopedRoot;

class ProcessSteps : public ::testing::Test {
 protected:
  ProcessSteps() { setenv(tools::kSystemRootVariable, m_Root.path().c_str(), 1); }
  ~ProcessSteps() override { unsetenv(tools::kSystemRootVariable); }
  ScopedRoot m_Root{platform::IsRunAsAdmin()};
};

TEST_F(ProcessSteps, UninstallRunsFromItsTemporaryCopyAndDeletesIt) {
  fs::path program = m_Root.paths().installBase / "Penpanel";
  fs::create_directories(program);
  fs::copy_file(UNINSTALL_PROBE, program / "uninstall");
  fs::path out = m_Root.path() / "probe.txt";
  testing_support::ChildProcess first(program / "uninstall", {}, {"PROBE_OUT=" + out.string()});
  EXPECT_EQ(first.WaitExit(10000), 0);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return ReadFile(out).find('\n') != ReadFile(out).rfind('\n'); }, 10000));
  std::string text = ReadFile(out);
  std::string copyPath = text.substr(0, text.find('\n'));
  fs::path tempDir = m_Root.paths().temp / ("penpanel-uninstall-" + std::to_string(getuid()));
  EXPECT_EQ(copyPath, (tempDir / "uninstall").string());
  Json::Value block;
  ASSERT_TRUE(platform::json::Parse(text.substr(text.find('\n') + 1), block));
  EXPECT_EQ(block, [&] {
    Json::Value v(Json::objectValue);
    v["AppPath"] = program.string();
    return v;
  }());
  EXPECT_TRUE(testing_support::WaitUntil([&] { return !fs::exists(tempDir / "uninstall"); }));
  EXPECT_TRUE(fs::exists(program / "uninstall"));  // the original is the removal's to delete
}

TEST_F(ProcessSteps, APreviousUninstallerStartsOnlyWhereOneIs) {
  fs::path old = m_Root.path() / "old/Penpanel";
  fs::create_directories(old);
  fs::copy_file(UNINSTALL_PROBE, old / "uninstall");
  fs::path out = m_Root.path() / "probe.txt";
  setenv("PROBE_OUT", out.c_str(), 1);
  ASSERT_TRUE(setup::RunPreviousUninstaller(old.string(), false));
  unsetenv("PROBE_OUT");
  EXPECT_FALSE(setup::RunPreviousUninstaller((m_Root.path() / "nowhere").string(), false));
  // it ran with the block {"bSilent": false}, from its temporary copy
  ASSERT_TRUE(testing_support::WaitUntil([&] { return ReadFile(out).find('\n') != ReadFile(out).rfind('\n'); }, 10000));
  const std::string text = ReadFile(out);
  EXPECT_EQ(text.substr(0, text.find('\n')), uninstall::UninstallTempCopyPath());
  EXPECT_NE(text.find("\"bSilent\":false"), std::string::npos) << text;
}

}  // namespace
