#pragma once
// Starting programs and asking about processes. Programs start detached with
// argument vectors (never through a shell) and nobody waits for them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/process.h"

namespace foundation {

// Show states callers pass to RunProgram. Programs started here own their
// windows, so the state is accepted and not used.
inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;

// Executable path of the process; empty when it cannot be read.
std::string GetProcessImagePath(uint32_t pid);
bool IsRunAsAdmin();

// Starts the program at `path` with its own folder as the child's current
// folder (this process's folder never changes). `params` is one parameter
// text, split into arguments as command lines are (spaces separate, double
// quotes group, backslash-quote is a quote: platform/system/command_line.h).
// False when the file is missing or the start failed. An elevated start
// follows platform::SpawnElevated (as it is, or through pkexec); when that is
// not possible the log says why and nothing starts.
bool RunProgram(int show, bool elevated, const std::string& path, const std::string& params);

// Starts `application` with `args` (after its own path); false when it could
// not be started, with the errno value in `error` when asked.
bool StartProcess(const std::string& application, const std::vector<std::string>& args,
                  int* error = nullptr, platform::StartShow show = platform::StartShow::kDefault);

}  // namespace foundation
