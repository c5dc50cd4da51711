#pragma once
// The installer's start-up: configuration, translation and skin, the
// question about a previous installation, then the main window until it ends.

namespace setup {

// Returns the process's exit code.
int RunInstaller();

}  // namespace setup
