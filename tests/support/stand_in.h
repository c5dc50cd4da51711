#pragma once
// A stand-in for a system program (pkexec, udevadm, a helper): a shell script
// that appends its arguments, one start per line, to a record file and ends
// with a chosen exit code. Put its folder first on PATH (ScopedPath) so the
// program under test finds it instead of the real one.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class StandIn {
 public:
  // `dir`/`name`, recording into `dir`/`name`.record. `then` runs after the
  // record line (a shell command; "$@" holds the arguments).
  StandIn(const std::filesystem::path& dir, const std::string& name, int exitCode = 0, const std::string& then = {})
      : m_Program(dir / name), m_Record(dir / (name + ".record")) {
    std::filesystem::create_directories(dir);
    std::ofstream(m_Program) << "#!/bin/sh\necho \"$*\" >> '" << m_Record.string() << "'\n"
                             << then << "\nexit " << exitCode << "\n";
    ::chmod(m_Program.c_str(), 0755);
  }
  const std::filesystem::path& program() const { return m_Program; }
  // One entry per start: its arguments joined by blanks.
  std::vector<std::string> Starts() const {
    std::vector<std::string> lines;
    std::ifstream in(m_Record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::filesystem::path m_Program;
  std::filesystem::path m_Record;
};

// One variable of this process's environment (which started children
// inherit) set, or removed for nullopt, while the object lives.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::optional<std::string>& value) : m_Name(name) {
    if (const char* old = std::getenv(name.c_str())) m_Old = old;
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  ~ScopedEnv() {
    if (m_Old) setenv(m_Name.c_str(), m_Old->c_str(), 1);
    else unsetenv(m_Name.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_Name;
  std::optional<std::string> m_Old;
};

// `dir` first on PATH while the object lives.
class ScopedPath {
 public:
  explicit ScopedPath(const std::filesystem::path& dir) : m_Path("PATH", Joined(dir)) {}

 private:
  static std::string Joined(const std::filesystem::path& dir) {
    const char* old = std::getenv("PATH");
    return dir.string() + (old ? ":" + std::string(old) : std::string());
  }
  ScopedEnv m_Path;
};

}  // namespace testing_support
