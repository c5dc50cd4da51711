// Penhost's write-back of EKeySetting.dt against Penpanel's store in another
// process: both take the same named lock, so neither change is lost.

#include "penhost/settings/ekey_file_lock.h"

#include "fixture_files.h"
#include "penhost/settings/ekey_cfg.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ps = penhost::settings;
using settings_test::ReadJson;
using settings_test::ReadText;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

namespace {

constexpr int kGenerousMs = 30000;

class EKeyFileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() / "EKeySetting.dt";
    settings_test::WriteText(path, std::string(R"({"ABC_T1": {"ScreenNum": 0}})") + '\0');
    ps::ZEKeyCfgHooks hooks;
    // The real lock with a limit no loaded machine reaches.
    hooks.withFileLock = [this](const std::function<void()>& write) {
      entered = true;
      if (beforeLock) beforeLock();
      return ps::WithEKeyFileLock(
          [&] {
            if (underLock) underLock();
            write();
          },
          kGenerousMs);
    };
    cfg = std::make_unique<ps::ZEKeyCfg>(std::move(hooks));
    cfg->SetStoredPath(path);
    ASSERT_TRUE(cfg->LoadEKeyCfg(path));
  }

  std::unique_ptr<ChildProcess> StartPanelWriter() {
    return std::make_unique<ChildProcess>(PENSUITE_EKEY_PANEL_WRITER,
                                          std::vector<std::string>{path.string(), "PanelMember", "panel",
                                                                   ready.string(), go.string()});
  }
  void Go() { settings_test::WriteText(go, "go"); }

  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir dir;
  std::filesystem::path path, ready = dir.path() / "ready", go = dir.path() / "go";
  std::atomic<bool> entered{false};
  std::function<void()> beforeLock, underLock;
  std::unique_ptr<ps::ZEKeyCfg> cfg;
};

// Penpanel read the file before Penhost's write-back started and writes its
// snapshot later: without the lock, Penhost's screen number would be lost.
TEST_F(EKeyFileLockTest, WriteBackWaitsForPanelWriterAndKeepsBothChanges) {
  auto child = StartPanelWriter();
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(ready); }, kGenerousMs));
  const std::string before = ReadText(path);
  std::thread save([&] { cfg->SwitchScreenNum("ABC_T1", 2); });
  ASSERT_TRUE(WaitUntil([&] { return entered.load(); }, kGenerousMs));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ReadText(path), before) << "the write-back did not wait for the lock";
  Go();
  save.join();
  EXPECT_EQ(child->WaitExit(kGenerousMs), 0);
  Json::Value doc = ReadJson(path);
  EXPECT_EQ(doc["PanelMember"].asString(), "panel");
  EXPECT_EQ(doc["ABC_T1"]["ScreenNum"].asInt(), 1);
}

// The other order: the panel writer waits while Penhost writes, then reads
// Penhost's result and adds its own change.
TEST_F(EKeyFileLockTest, PanelWriterWaitsForWriteBack) {
  std::unique_ptr<ChildProcess> child;
  underLock = [&] {
    child = StartPanelWriter();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(ready)) << "the panel writer took a held lock";
  };
  cfg->SwitchScreenNum("ABC_T1", 2);
  ASSERT_TRUE(child);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(ready); }, kGenerousMs));
  Go();
  EXPECT_EQ(child->WaitExit(kGenerousMs), 0);
  Json::Value doc = ReadJson(path);
  EXPECT_EQ(doc["PanelMember"].asString(), "panel");
  EXPECT_EQ(doc["ABC_T1"]["ScreenNum"].asInt(), 1);
}

TEST_F(EKeyFileLockTest, HeldLockTimesOutWithoutWriting) {
  auto child = StartPanelWriter();
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(ready); }, kGenerousMs));
  bool ran = false;
  EXPECT_FALSE(ps::WithEKeyFileLock([&] { ran = true; }, 50));
  EXPECT_FALSE(ran);
  Go();
  EXPECT_EQ(child->WaitExit(kGenerousMs), 0);
  EXPECT_TRUE(ps::WithEKeyFileLock([&] { ran = true; }, kGenerousMs));
  EXPECT_TRUE(ran);
}

}  // namespace
