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

namespace {

// Why an existing `dir` is not a private folder of ours; empty when it is.
// With `tighten`, a folder of ours that is open to others is closed first.
std::string FolderProblem(const fs::path& dir, const struct stat& st, bool tighten) {
  if (S_ISLNK(st.st_mode)) return dir.string() + " is a symbolic link, not a folder";
  if (!S_ISDIR(st.st_mode)) return dir.string() + " is not a folder";
  if (st.st_uid != getuid()) {
    return dir.string() + " belongs to user " + std::to_string(st.st_uid) + ", not to user " +
           std::to_string(getuid());
  }
  if ((st.st_mode & 077) == 0) return {};
  if (tighten && chmod(dir.c_str(), 0700) == 0) return {};
  return dir.string() + " is open to other users";
}

}  // namespace

Result<void> EnsurePrivateDir(const fs::path& dir) {
  if (!dir.is_absolute()) return Refusal("'" + dir.string() + "' is not an absolute path");
  std::error_code ec;
  fs::create_directories(dir, ec);
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return Refusal(dir.string() + " cannot be created");
  if (std::string problem = FolderProblem(dir, st, true); !problem.empty()) return Refusal(problem);
  return {};
}

fs::path RuntimeDir() {
  fs::path dir = FromEnvironment().runtimeDir;
  return EnsurePrivateDir(dir) ? dir : fs::path();
}

std::string RuntimeDirProblem() {
  const Result<void> made = EnsurePrivateDir(FromEnvironment().runtimeDir);
  if (made) return {};
  return "the runtime folder cannot be used: " + made.error().Text();
}

fs::path ExistingRuntimeDir() {
  fs::path dir = FromEnvironment().runtimeDir;
  if (!dir.is_absolute()) return {};
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return dir;  // nothing there yet: nothing to find in it
  return FolderProblem(dir, st, false).empty() ? dir : fs::path();
}

fs::path RuntimeSubDir(const std::string& name) {
  const fs::path dir = RuntimeDir();
  if (dir.empty()) return {};
  fs::path sub = dir / name;
  return EnsurePrivateDir(sub) ? sub : fs::path();
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path ExecutableDir() { return ExecutablePath().parent_path(); }

}  // namespace platform
