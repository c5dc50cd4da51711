#pragma once
// Where a process of the suite keeps its named objects and which world it runs in.
//
// Runtime folder: $PENSUITE_RUNTIME_DIR, else $XDG_RUNTIME_DIR/pensuite, else
// /tmp/pensuite-<uid>. It is created with mode 0700 and must be owned by the
// user; every named object of the suite (sections, locks, mutexes, window
// endpoints) lives below it.
//
// Simulated world: $PENSUITE_SIM_DIR switches the device and desktop backends
// to the files kept in that folder; mail, windows and locks stay real.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct Environment {
  std::filesystem::path runtimeDir;
  std::optional<std::filesystem::path> simDir;
};

// Reads the variables above. Does not create anything.
Environment FromEnvironment();

// Creates `dir` (and parents) when missing and checks it is a folder owned by
// this user with no access for others; tightens the mode when it is ours.
// False when the folder cannot be made safe.
bool EnsurePrivateDir(const std::filesystem::path& dir);

// The runtime folder of this process (read from the environment at each call,
// so a test can give each case its own), made private when needed.
std::filesystem::path RuntimeDir();
// Sub-folder of the runtime folder ("sections", "locks", "mutex", "windows"),
// created private on demand.
std::filesystem::path RuntimeSubDir(const std::string& name);

// Full path of the running executable and its folder.
std::filesystem::path ExecutablePath();
std::filesystem::path ExecutableDir();

}  // namespace platform
