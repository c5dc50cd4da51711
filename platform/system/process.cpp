#include "platform/system/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/system/command_line.h"

extern char** environ;

namespace platform {
namespace fs = std::filesystem;

namespace {

// Children started detached are never waited for by their starter; their
// exit statuses are collected here so they do not stay behind as zombies.
// One thread waits on a pidfd per child and collects each as it ends; a child
// the kernel gives no pidfd for is collected at the next start instead.
// Lock: m_Lock guards the lists; the thread never waits while holding it.
class StartedChildren {
 public:
  ~StartedChildren() {
    if (!m_Reaper) return;
    // A forked copy of this process that exits has no reaper thread to join.
    if (getpid() != m_ReaperOwner) {
      (void)m_Reaper.release();
      return;
    }
    m_Stop.store(true);
    Wake();
    m_Reaper->join();
    for (const Watched& w : m_Watched) close(w.fd);
    close(m_WakeFd);
  }
  void Add(pid_t pid) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    std::lock_guard<std::mutex> guard(m_Lock);
    if (fd < 0 || !StartReaper()) {
      if (fd >= 0) close(fd);
      m_Unwatched.push_back(pid);
      return;
    }
    m_Watched.push_back({pid, fd});
    Wake();
  }
  // The exit status the reaper collected for `pid`, once: a caller waiting
  // for a child of its own finds it here when the reaper came first.
  std::optional<int> TakeEnded(pid_t pid) {
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto it = std::find_if(m_Ended.begin(), m_Ended.end(), [&](const Ended& e) { return e.pid == pid; });
    if (it == m_Ended.end()) return std::nullopt;
    const int status = it->status;
    m_Ended.erase(it);
    return status;
  }
  void ReapFinished() {
    std::lock_guard<std::mutex> guard(m_Lock);
    std::erase_if(m_Unwatched, [](pid_t pid) {
      int status = 0;
      pid_t r = waitpid(pid, &status, WNOHANG);
      return r == pid || (r < 0 && errno == ECHILD);
    });
  }

 private:
  struct Watched {
    pid_t pid;
    int fd;
  };
  struct Ended {
    pid_t pid;
    int status;
  };
  // Most children are never waited for: only the last few statuses are kept.
  static constexpr size_t kEndedKept = 64;

  // Under m_Lock, in the same hold as the waitpid that collected it.
  void Remember(pid_t pid, int status) {
    if (m_Ended.size() == kEndedKept) m_Ended.pop_front();
    m_Ended.push_back({pid, status});
  }

  bool StartReaper() {
    if (m_Reaper) return true;
    if (m_WakeFd < 0) m_WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_WakeFd < 0) return false;
    m_ReaperOwner = getpid();
    m_Reaper = std::make_unique<std::thread>([this] { Run(); });
    return true;
  }
  void Wake() {
    const uint64_t one = 1;
    (void)!write(m_WakeFd, &one, sizeof one);
  }
  void Run() {
    while (!m_Stop.load()) {
      std::vector<pollfd> fds{{m_WakeFd, POLLIN, 0}};
      {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (const Watched& w : m_Watched) fds.push_back({w.fd, POLLIN, 0});
      }
      if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
      uint64_t drained = 0;
      if (fds[0].revents & POLLIN) (void)!read(m_WakeFd, &drained, sizeof drained);
      std::lock_guard<std::mutex> guard(m_Lock);
      std::erase_if(m_Watched, [&](const Watched& w) {
        const bool ended = std::any_of(fds.begin() + 1, fds.end(),
                                       [&](const pollfd& p) { return p.fd == w.fd && p.revents != 0; });
        if (!ended) return false;
        int status = 0;
        const pid_t r = waitpid(w.pid, &status, WNOHANG);
        if (r == 0) return false;  // readable before the exit status is there: not yet
        if (r == w.pid) Remember(w.pid, status);
        close(w.fd);
        return true;
      });
    }
  }

  std::mutex m_Lock;
  std::vector<pid_t> m_Unwatched;
  std::vector<Watched> m_Watched;
  std::deque<Ended> m_Ended;
  int m_WakeFd = -1;
  std::atomic<bool> m_Stop{false};
  pid_t m_ReaperOwner = 0;
  std::unique_ptr<std::thread> m_Reaper;
};

StartedChildren& Children() {
  static StartedChildren children;
  return children;
}

constexpr int kFirstInheritedFdToClose = 3;
constexpr const char* kShowMaximizedValue = "maximized";

// This process's environment for a child: without a show request of our own
// start, with the child's own when it has one.
std::vector<std::string> ChildEnvironment(StartShow show) {
  const std::string prefix = std::string(kStartShowVariable) + "=";
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    if (std::string_view(*e).starts_with(prefix)) continue;
    out.emplace_back(*e);
  }
  if (show == StartShow::kMaximized) out.push_back(prefix + kShowMaximizedValue);
  return out;
}

}  // namespace

Result<int> SpawnDetached(const fs::path& exe, const std::vector<std::string>& args,
                          const fs::path& workDir) {
  return SpawnDetached(exe, args, workDir, StartShow::kDefault);
}

StartShow StartupShow() {
  static const StartShow show = [] {
    const char* value = std::getenv(kStartShowVariable);
    return value && std::string_view(value) == kShowMaximizedValue ? StartShow::kMaximized : StartShow::kDefault;
  }();
  return show;
}

Result<int> SpawnDetached(const fs::path& exe, const std::vector<std::string>& args,
                          const fs::path& workDir, StartShow show) {
  Children().ReapFinished();
  std::error_code ec;
  // Absolute before the child changes folder, so a relative path means what
  // it meant to the caller.
  const fs::path program = exe.empty() ? exe : fs::absolute(exe, ec);
  if (program.empty() || ec) return SysError{ENOENT, "start " + exe.string()};

  std::vector<std::string> argStore{program.string()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argStore.size() + 1);
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = ChildEnvironment(show);
  std::vector<char*> envp;
  envp.reserve(envStore.size() + 1);
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, kFirstInheritedFdToClose);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &noSignals);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return SysError{rc, "start " + program.string()};
  Children().Add(pid);
  return static_cast<int>(pid);
}

fs::path FindProgramOnPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // a relative folder means whatever the current one is
    const fs::path candidate = fs::path(dir) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

ElevatedStart ChooseElevatedStart(uint32_t programOwner, uint32_t self, bool changesSystem) {
  if (programOwner != 0 && programOwner != self) return ElevatedStart::kRefused;
  if (self == 0) return ElevatedStart::kAsIs;
  return changesSystem || programOwner == 0 ? ElevatedStart::kPkexec : ElevatedStart::kAsIs;
}

Result<int> SpawnElevated(const fs::path& exe, const std::vector<std::string>& args, const fs::path& workDir,
                          bool changesSystem) {
  std::error_code ec;
  const fs::path program = fs::absolute(exe, ec);
  struct stat st{};
  if (ec || ::stat(program.c_str(), &st) != 0) return SysError{ENOENT, "start " + exe.string()};
  switch (ChooseElevatedStart(st.st_uid, ::geteuid(), changesSystem)) {
    case ElevatedStart::kAsIs:
      return SpawnDetached(program, args, workDir);
    case ElevatedStart::kRefused:
      return SysError{EPERM, "start " + program.string() + " elevated: it belongs to another user"};
    case ElevatedStart::kPkexec:
      break;
  }
  const fs::path pkexec = FindProgramOnPath(kPkexec);
  if (pkexec.empty()) return SysError{ENOENT, "start " + program.string() + " elevated: no pkexec"};
  std::vector<std::string> all{program.string()};
  all.insert(all.end(), args.begin(), args.end());
  return SpawnDetached(pkexec, all, workDir);
}

bool WaitStartedChild(int pid, uint32_t timeoutMs, int* exitStatus) {
  if (pid <= 0) return false;
  if (exitStatus) *exitStatus = 0;
  constexpr auto kPoll = std::chrono::milliseconds(5);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const auto exitCode = [](int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); };
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r < 0 && errno == ECHILD) {
      // The reaper collected it: its status, when it kept it.
      const std::optional<int> reaped = Children().TakeEnded(pid);
      if (reaped && exitStatus) *exitStatus = exitCode(*reaped);
      return true;
    }
    if (r == pid) {
      if (exitStatus) *exitStatus = exitCode(status);
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

void ExitProcessNow(int code) { _exit(code); }

uint32_t CurrentPid() { return static_cast<uint32_t>(getpid()); }

bool IsProcessAlive(uint32_t pid) {
  if (pid == 0 || pid > static_cast<uint32_t>(INT32_MAX)) return false;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string GetProcessImagePath(uint32_t pid) {
  if (pid == 0) return {};
  std::error_code ec;
  fs::path p = fs::read_symlink(fs::path("/proc") / std::to_string(pid) / "exe", ec);
  return ec ? std::string() : p.string();
}

std::string GetCommandLine() {
  // /proc files report no size, so read until the end.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    args.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  return JoinCommandLine(args);
}

bool IsRunAsAdmin() { return geteuid() == 0; }

}  // namespace platform
