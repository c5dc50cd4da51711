#pragma once
// The key functions' desktop requests on a Linux desktop, and their
// simulation. Chosen by CreateKeyShell.

#include <filesystem>
#include <memory>

#include "penhost/keys/key_shell.h"

namespace penhost::keys {

inline constexpr const char* kSimShellFile = "shell.jsonl";

std::unique_ptr<IKeyShell> CreateDesktopKeyShell(platform::IClipboard& clipboard);
std::unique_ptr<IKeyShell> CreateSimKeyShell(const std::filesystem::path& simDir, platform::IClipboard& clipboard);

}  // namespace penhost::keys
