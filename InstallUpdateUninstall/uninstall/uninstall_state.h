#pragma once
// Process-wide skin choice of the uninstaller.

#include "InstallUpdateUninstall/tool_ui/tool_window.h"

#include <QString>

namespace uninstall {

inline constexpr int kSkinResourceId = 147;
inline constexpr int kConfigResourceId = 150;
inline constexpr int kLangResourceId = 148;

struct UninstallState {
  QString skinFolder = tool_ui::kSkinFolderLight;
  int skinFlag = 0;  // 1 = dark
};
UninstallState& State();
void ApplySkinSetting(int skin);

}  // namespace uninstall
