#pragma once
// Processes: starting programs detached (argument vectors, never a shell),
// ending this one without teardown, and what /proc tells about processes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform {

// Starts `exe` with `args` (argv[0] is the executable's path) in a session of
// its own, stdin from /dev/null, no inherited descriptors beyond stdout and
// stderr, default signal state. `workDir`, when given, becomes the current
// folder of the child only; this process's folder never changes. Nobody
// needs to wait for the child: a thread of this process collects each child
// as it ends, so none stays behind as a zombie. The
// child's pid, or the errno value of the failed start.
Result<int> SpawnDetached(const std::filesystem::path& exe, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir = {});

// How a started program shows its first window, as a start request on the
// desktop carries it. It reaches the child in kStartShowVariable; a child
// started without a request inherits none.
enum class StartShow { kDefault, kMaximized };
inline constexpr const char* kStartShowVariable = "PENSUITE_START_SHOW";
Result<int> SpawnDetached(const std::filesystem::path& exe, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir, StartShow show);
// What this process was started with (read once).
StartShow StartupShow();
// The first executable file called `name` in the folders of $PATH; empty
// when there is none.
std::filesystem::path FindProgramOnPath(const std::string& name);

// How a helper that may change the system starts "elevated": refused for a
// program another user owns; as it is when this process is the superuser, or
// when the program is this user's own (a user-level install: what it changes
// belongs to the user) unless the caller knows it `changesSystem`; through
// pkexec otherwise (a program of a system install, a system folder to write).
enum class ElevatedStart { kAsIs, kPkexec, kRefused };
ElevatedStart ChooseElevatedStart(uint32_t programOwner, uint32_t self, bool changesSystem);
inline constexpr const char* kPkexec = "pkexec";
// Starts `exe` by that rule (pkexec from $PATH, given the absolute program
// path and `args`; it runs the program as the superuser in a clean
// environment). Errors: EPERM when refused, ENOENT when pkexec is needed and
// missing, else as SpawnDetached.
Result<int> SpawnElevated(const std::filesystem::path& exe, const std::vector<std::string>& args,
                          const std::filesystem::path& workDir = {}, bool changesSystem = false);

// Waits up to `timeoutMs` (real time) for a child this process started with
// SpawnDetached to end, and collects it; true when it ended. `exitStatus`,
// when given, gets its exit status (128 + the signal that ended it; 0 when
// its status was lost to another wait).
bool WaitStartedChild(int pid, uint32_t timeoutMs, int* exitStatus = nullptr);

// Ends the process at once with `code`: no destructors, no atexit handlers,
// no buffered output flushed.
[[noreturn]] void ExitProcessNow(int code);

uint32_t CurrentPid();
// True while a process with this id exists (a zombie included).
bool IsProcessAlive(uint32_t pid);
// Full path of the process's executable; empty when it cannot be read (no
// such process, another user's process, a kernel thread).
std::string GetProcessImagePath(uint32_t pid);
// This process's arguments, executable first, joined as one command-line text
// (JoinCommandLine).
std::string GetCommandLine();
// Whether the process runs with the effective rights of the superuser.
bool IsRunAsAdmin();

}  // namespace platform
