#pragma once
// Process-wide state of the installer: skin folder and colours, and whether
// the user agreed to the licence.

#include "InstallUpdateUninstall/tool_ui/tool_window.h"

#include <QString>

namespace setup {

inline constexpr int kSkinResourceId = 178;
inline constexpr int kConfigResourceId = 179;
inline constexpr int kLangResourceId = 178;

struct SetupState {
  QString skinFolder = tool_ui::kSkinFolderLight;
  bool dark = false;
  int licenceAgreed = 0;
  tool_ui::SkinColors colors = tool_ui::ColorsFor(false);
};
SetupState& State();
// "Skin" 1 selects the dark skin, anything else the light one.
void ApplySkinSetting(int skin);

}  // namespace setup
