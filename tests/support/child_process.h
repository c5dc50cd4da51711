#pragma once
// Real child processes for multi-process tests: started with an argument
// vector (no shell), stdout/stderr captured to a file, waited for with a limit.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  // Starts `exe` with `args`; extra "NAME=value" entries are added to the
  // inherited environment. Output goes to `outputFile` when given, else to
  // /dev/null; stdin comes from `stdinFd` when given (the child gets its own
  // copy).
  ChildProcess(const std::filesystem::path& exe, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv = {},
               const std::filesystem::path& outputFile = {}, int stdinFd = -1);
  ~ChildProcess();  // kills the child when it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return m_Pid; }
  bool Started() const { return m_Pid > 0; }
  // Exit code once it ended within `ms`; nullopt while running. A child
  // ended by a signal reports 128 + the signal number.
  std::optional<int> WaitExit(int ms);
  bool Running();
  void Kill(int sig);

 private:
  pid_t m_Pid = -1;
  std::optional<int> m_Exit;
};

// Empty when the kernel executes `exe` (started with no arguments and reaped);
// else the kernel's reason, such as "Exec format error" for a 32-bit program
// on a kernel built or booted without 32-bit support.
std::string WhyCannotExecute(const std::filesystem::path& exe);

// Path of a program built into build/bin (PENSUITE_BIN_DIR, set by CTest).
std::filesystem::path BinPath(const std::string& name);
// Path below the source tree (PENSUITE_SOURCE_DIR, set by CTest).
std::filesystem::path SourcePath(const std::string& rel);

}  // namespace testing_support
