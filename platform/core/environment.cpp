#include "platform/core/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {
std::optional<std::string> Var(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}
}  // namespace

Environment FromEnvironment() {
  Environment env;
  if (auto dir = Var("PENSUITE_RUNTIME_DIR")) {
    env.runtimeDir = *dir;
  } else if (auto xdg = Var("XDG_RUNTIME_DIR")) {
    env.runtimeDir = fs::path(*xdg) / "pensuite";
  } else {
    env.runtimeDir = fs::path("/tmp") / ("pensuite-" + std::to_string(getuid()));
  }
  if (auto sim = Var("PENSUITE_SIM_DIR")) env.simDir = fs::path(*sim);
  return env;
}

bool EnsurePrivateDir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != getuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) return false;
  return true;
}

fs::path RuntimeDir() {
  fs::path dir = FromEnvironment().runtimeDir;
  EnsurePrivateDir(dir);
  return dir;
}

fs::path RuntimeSubDir(const std::string& name) {
  fs::path sub = RuntimeDir() / name;
  EnsurePrivateDir(sub);
  return sub;
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path ExecutableDir() { return ExecutablePath().parent_path(); }

}  // namespace platform
