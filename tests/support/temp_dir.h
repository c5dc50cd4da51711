#pragma once
// A fresh folder per test, removed with everything in it at the end.

#include <filesystem>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

// A private runtime folder for the duration of a test: sets
// PENSUITE_RUNTIME_DIR for this process and the children it starts.
class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir();
  ~ScopedRuntimeDir();
  const std::filesystem::path& path() const { return m_Dir.path(); }

 private:
  TempDir m_Dir;
};

// Polls `pred` every few milliseconds until it holds or `ms` passed.
template <class Pred>
bool WaitUntil(Pred pred, int ms = 5000);

}  // namespace testing_support

#include <chrono>
#include <thread>

template <class Pred>
bool testing_support::WaitUntil(Pred pred, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}
