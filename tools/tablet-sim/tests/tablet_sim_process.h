#pragma once
// A real tablet-sim process for tests: commands go to its stdin, its JSON
// event lines are read back from its output file.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace testing_support {

class TabletSimProcess {
 public:
  // Starts build/bin/tablet-sim serving in `simDir` (with the built data.rs);
  // its output goes to `outName` there (several processes may share a folder).
  explicit TabletSimProcess(const std::filesystem::path& simDir, const std::string& outName = "tablet-sim.out");
  ~TabletSimProcess();  // closes stdin and waits for the exit, then kills

  bool Started() const { return m_Child && m_Child->Started(); }
  // Sends one command line; the caller waits for its answer.
  bool Send(const std::string& line);
  // Sends and waits for the command's answer: every line sent answers once,
  // so this waits until all lines sent so far, this one included, have.
  bool Command(const std::string& line, int limitMs = 10000);
  // The output so far.
  std::string Output() const;
  // Waits until the output holds `text` `count` times.
  bool WaitFor(const std::string& text, int count = 1, int limitMs = 10000) const;
  int Count(const std::string& text) const;

 private:
  std::filesystem::path m_OutFile;
  int m_StdinWrite = -1;
  int m_LinesSent = 0;
  std::unique_ptr<ChildProcess> m_Child;
};

}  // namespace testing_support
