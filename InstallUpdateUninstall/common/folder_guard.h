#pragma once
// The checks that stand before every recursive removal of the tool programs.

#include <string>

namespace tools {

// Empty when `folder` may be removed as the suite's program folder: an
// absolute path that is not a root, not a home or known system folder, and
// whose last part is `projectName` (not empty). Else why not.
std::string CheckRemovableProgramFolder(const std::string& folder, const std::string& projectName);
// Empty when `folder` may be removed as the user's data folder: it is
// <something>/<brandName>/data below a folder that is not a root, brandName
// not empty, and <brandName> (when it exists) is a folder no other user
// controls, reached through none. Else why not.
std::string CheckRemovableDataFolder(const std::string& folder, const std::string& brandName);

}  // namespace tools
