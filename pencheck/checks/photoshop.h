#pragma once
// Photoshop's choice between Wintab and Windows Ink input: a user
// configuration file in the settings folder of every Photoshop version found
// below the roaming folder's "Adobe" folder.

#include <string>
#include <vector>

namespace pencheck {

inline constexpr const char* kPhotoshopConfigName = "PSUserConfig.txt";
// "# Use WinTab", one carriage return, "UseSystemStylus 0": 30 bytes.
inline constexpr char kPhotoshopWintabConfig[] = "# Use WinTab\rUseSystemStylus 0";

// The names of the folders directly below `folder`, in listing order:
// kSuccess, or the system's text when it cannot be listed.
std::string ListSubFolders(const std::string& folder, std::vector<std::string>& names);
// Whether a folder name is a Photoshop version's: blanks removed and
// lower-cased it begins with "adobephotoshop".
bool IsPhotoshopFolderName(const std::string& name);
// The settings folder of every Photoshop version, in listing order.
std::vector<std::string> PhotoshopSettingsFolders();
// 1 writes the configuration file into every settings folder (made when
// missing), 0 deletes it.
void SetPhotoshopWintab(int useWintab);

}  // namespace pencheck
