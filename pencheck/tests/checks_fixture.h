#pragma once
// What the diagnosis tests share: a system root, a program carrying packaged
// Wintab copies, an installed suite with its driver package, and a clock
// whose sleeps pass at once.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "platform/core/clock.h"

namespace pencheck_test {

// A library file carrying `version` the way the suite's files do ("" = none).
std::string WintabBytes(const std::string& version, const std::string& tail = "library");

// Sleeps add up instead of waiting.
class SkippingClock final : public platform::IClock {
 public:
  uint64_t TickMs() override { return m_Tick; }
  std::chrono::system_clock::time_point Now() override;
  void SleepMs(uint32_t ms) override { m_Tick += ms; }
  void WaitFor(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t ms) override { m_Tick += ms; }
  uint64_t Slept() const { return m_Tick; }

 private:
  std::atomic<uint64_t> m_Tick{0};
};

class CheckWorld {
 public:
  explicit CheckWorld(bool systemWide = true);
  ~CheckWorld();

  const std::filesystem::path& Root() const { return m_Root.path(); }
  // A program carrying ZIP_DATA/133 with the given entries.
  std::string WriteProgram(const std::vector<tool_test::ZipItem>& entries);
  // The program with both packaged copies at kPackagedVersion.
  std::string GoodProgram();
  // The native system copy ("lib").
  std::filesystem::path NativeCopy() const;
  // An installed suite folder registered as the uninstall entry's InstallPath,
  // holding the udev rule of the driver package when `withRule`.
  std::filesystem::path InstallSuite(bool withRule = true);
  std::filesystem::path InstalledRule() const;
  // The uinput device of the root made usable (a plain file stands for it).
  void MakeUinput();
  SkippingClock& Clock() { return *m_Clock; }

  static constexpr const char* kPackagedVersion = "2.1.0.5";

 private:
  tool_test::ScopedRoot m_Root;
  std::shared_ptr<SkippingClock> m_Clock;
};

}  // namespace pencheck_test
