#pragma once
// Where a process of the suite keeps its named objects and which world it runs in.
//
// Runtime folder: $PENSUITE_RUNTIME_DIR, else $XDG_RUNTIME_DIR/pensuite, else
// /tmp/pensuite-<uid>. It is created with mode 0700 and must be a real folder
// (no symbolic link) owned by the user; every named object of the suite
// (sections, locks, mutexes, window endpoints) lives below it. A folder that
// another user could have made or planted objects in is refused: nothing of
// the suite is created or opened there.
//
// Simulated world: $PENSUITE_SIM_DIR switches the device and desktop backends
// to the files kept in that folder; mail, windows and locks stay real.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/result.h"

namespace platform {

struct Environment {
  std::filesystem::path runtimeDir;
  std::optional<std::filesystem::path> simDir;
};

// Reads the variables above. Does not create anything.
Environment FromEnvironment();

// Creates `dir` (and parents) when missing and checks it is a real folder
// (not a symbolic link) owned by this user with no access for others;
// tightens the mode when it is ours. An error saying why when the folder
// cannot be made safe.
Result<void> EnsurePrivateDir(const std::filesystem::path& dir);

// The runtime folder of this process (read from the environment at each call,
// so a test can give each case its own), made private when needed. Empty when
// it cannot be used safely (RuntimeDirProblem says why).
std::filesystem::path RuntimeDir();
// Why the runtime folder cannot be used, as a line for the user; empty when
// it can. Creates the folder when it is missing.
std::string RuntimeDirProblem();
// The runtime folder as it stands, for a look that creates nothing: empty when
// it exists but is not safe; the (missing) path itself when it does not exist.
std::filesystem::path ExistingRuntimeDir();
// Sub-folder of the runtime folder ("sections", "locks", "mutex", "windows"),
// created private on demand. Empty when it cannot be used safely.
std::filesystem::path RuntimeSubDir(const std::string& name);

// Full path of the running executable and its folder.
std::filesystem::path ExecutablePath();
std::filesystem::path ExecutableDir();

}  // namespace platform
