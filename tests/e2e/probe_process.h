#pragma once
// One wintab-probe process for the end-to-end tests: command lines in, one
// JSON answer line each out (kept in a file). Penhost's Wintab server knows
// it by the process id of its socket peer, so a copy of the program under
// another name plays another drawing application.

#include <json/value.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace e2e {

class ProbeProcess {
 public:
  // Starts `exe` and waits for its first line (it found Penhost's window).
  ProbeProcess(const std::filesystem::path& exe, const std::filesystem::path& out);
  ~ProbeProcess();
  ProbeProcess(const ProbeProcess&) = delete;
  ProbeProcess& operator=(const ProbeProcess&) = delete;

  // Runs one command and returns its answer line.
  Json::Value Ask(const std::string& command);
  // Every JSON line the probe printed so far.
  std::vector<std::string> Lines() const;
  testing_support::ChildProcess& child() { return *m_Child; }

 private:
  std::filesystem::path m_Out;
  int m_Input = -1;
  std::unique_ptr<testing_support::ChildProcess> m_Child;
};

}  // namespace e2e
