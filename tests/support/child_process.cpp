/*
 * Starts programs with posix_spawn, follows them by polling waitpid, and finds built programs and
 * sources through environment variables. A ChildProcess keeps its pid only after a successful
 * spawn. WaitExit collects the exit status once and stores it; Running, Kill and the destructor
 * rely on that stored state.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace testing_support {
namespace fs = std::filesystem;

ChildProcess::ChildProcess(const fs::path& exe, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv, const fs::path& outputFile,
                           int stdinFd) {
  std::vector<std::string> argStore{exe.string()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into argStore, so it must be complete first: growing it later could move
  // the strings.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Never the test's own output: a child left behind by a crashed test must
  // not hold the pipe CTest reads until its end.
  const char* output = outputFile.empty() ? "/dev/null" : outputFile.c_str();
  posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Actions run in the order added: descriptor 1 must already point to the output file when 2 is
  // made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) m_Pid = pid;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  if (Running()) {
    Kill(SIGKILL);
    WaitExit(5000);
  }
}

// Checks at least once, so `ms` 0 is a plain poll, which Running uses. Death by signal is reported
// as 128 plus its number, so SIGKILL (9) gives 137. On timeout the result is empty and the call
// can be repeated.
std::optional<int> ChildProcess::WaitExit(int ms) {
  // After the status was collected, the stored code is returned; a second waitpid would fail.
  if (m_Exit || m_Pid <= 0) return m_Exit;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    int status = 0;
    pid_t r = waitpid(m_Pid, &status, WNOHANG);
    if (r == m_Pid) {
      m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return m_Exit;
    }
    if (r < 0) return m_Exit;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

bool ChildProcess::Running() { return m_Pid > 0 && !WaitExit(0); }

void ChildProcess::Kill(int sig) {
  // Once the child has been collected its pid may belong to another process, so no signal is sent.
  if (m_Pid > 0 && !m_Exit) kill(m_Pid, sig);
}

// Really runs the program, without arguments, and waits for it without a limit, so it must end by
// itself. An empty result means that it could be started, whatever its exit code.
std::string WhyCannotExecute(const fs::path& exe) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::string path = exe.string();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::strerror(error);
  int status = 0;
  waitpid(pid, &status, 0);
  return {};
}

// The fallback is relative, so without the variable the working directory matters.
fs::path BinPath(const std::string& name) {
  const char* dir = std::getenv("PENSUITE_BIN_DIR");
  return fs::path(dir ? dir : "build/bin") / name;
}

fs::path SourcePath(const std::string& rel) {
  const char* dir = std::getenv("PENSUITE_SOURCE_DIR");
  return fs::path(dir ? dir : ".") / rel;
}

}  // namespace testing_support
