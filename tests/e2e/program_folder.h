#pragma once
// A program folder of its own for a test: copies of programs from build/bin
// with the resource packs beside them, so switch files such as LogConfig.txt
// and the logs stay with the test.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace e2e {

// How long a started Penhost may take to open its mailbox: a sanitizer build
// among several test programs starting at once on a busy machine is slow.
inline constexpr int kPenhostStartLimitMs = 20000;

class ProgramFolder {
 public:
  explicit ProgramFolder(const std::vector<std::string>& programs, bool logging = true);
  const std::filesystem::path& path() const { return m_Dir.path(); }
  std::filesystem::path Program(const std::string& name) const { return path() / name; }
  // The text of every log file below Log/Driver, oldest first.
  std::string DriverLog() const;

 private:
  testing_support::TempDir m_Dir;
};

// Writes a simulated desktop of one 1920x1080 screen into `simDir` (created
// when missing): without screens Penhost ends as soon as a tablet is mapped.
void WriteSimDesktop(const std::filesystem::path& simDir);

}  // namespace e2e
