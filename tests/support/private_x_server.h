#pragma once
// An X server of the test's own (Xvfb with -displayfd, so it takes a free
// display number itself): moving the pointer and the focus must neither
// disturb nor be disturbed by other tests sharing the run's display. DISPLAY
// names it while the object lives.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class PrivateXServer {
 public:
  static constexpr const char* kXvfb = "/usr/bin/Xvfb";

  PrivateXServer() {
    if (!std::filesystem::exists(kXvfb)) return;
    const char* saved = std::getenv("DISPLAY");
    if (saved) m_Saved = saved;
    // -displayfd: the server takes a free display number and writes it once it listens.
    m_Server = std::make_unique<testing_support::ChildProcess>(
        kXvfb, std::vector<std::string>{"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, m_Dir.path() / "xvfb.out");
    testing_support::WaitUntil([&] { return ReadNumber(); }, 10000);
    if (!m_Name.empty()) setenv("DISPLAY", m_Name.c_str(), 1);
  }
  ~PrivateXServer() {
    if (m_Saved) setenv("DISPLAY", m_Saved->c_str(), 1);
    else unsetenv("DISPLAY");
  }
  // Empty when no server could be started.
  const std::string& name() const { return m_Name; }

 private:
  bool ReadNumber() {
    std::ifstream in(m_Dir.path() / "xvfb.out");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
        m_Name = ":" + line;
        return true;
      }
    }
    return false;
  }

  testing_support::TempDir m_Dir;
  std::unique_ptr<testing_support::ChildProcess> m_Server;
  std::optional<std::string> m_Saved;
  std::string m_Name;
};

}  // namespace testing_support
