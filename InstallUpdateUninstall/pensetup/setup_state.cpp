/*
 * Holds the installer's one shared state, made on first use, and derives skin folder and colours
 * from the setting.
 */
#include "InstallUpdateUninstall/pensetup/setup_state.h"

namespace setup {

SetupState& State() {
  static SetupState state;
  return state;
}

void ApplySkinSetting(int skin) {
  SetupState& st = State();
  st.dark = skin == 1;
  st.skinFolder = st.dark ? tool_ui::kSkinFolderDark : tool_ui::kSkinFolderLight;
  st.colors = tool_ui::ColorsFor(st.dark);
}

}  // namespace setup
