#pragma once
// The uninstaller's start-up: the move to the temporary folder, the silent
// removal, or the window with its pages.

#include <string>

namespace uninstall {

int RunUninstaller();
// "Language" of the user's Setting.json; empty when missing.
std::string LoadLanguageSetting();

}  // namespace uninstall
