/*
 * Takes the uninstaller from start to exit code, which is 1 when the suite's names are refused or
 * the window cannot be created and 0 otherwise. The names are checked before anything is moved or
 * removed. Language and skin are set before the window is built, and one worker serves both the
 * silent and the visible way.
 */
#include "InstallUpdateUninstall/uninstall/uninstall_app.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "InstallUpdateUninstall/uninstall/main_frame.h"
#include "InstallUpdateUninstall/uninstall/uninstall_state.h"
#include "foundation/log_file.h"
#include "foundation/setting_file.h"



namespace uninstall {

UninstallState& State() {
  static UninstallState state;
  return state;
}

void ApplySkinSetting(int skin) {
  // Any value but 1 means light, so 0 and 2 look the same.
  State().skinFlag = skin == 1 ? 1 : 0;
  State().skinFolder = skin == 1 ? tool_ui::kSkinFolderDark : tool_ui::kSkinFolderLight;
}

std::string LoadLanguageSetting() {
  namespace sf = foundation::setting_file;
  Json::Value root;
  tools::LoadUserSetting(tool_ui::UserSettingPath(), root);
  return sf::Read(root, sf::kLanguage);
}

int RunUninstaller() {
  foundation::LogFile().Open({}, true);
  // the temporary copy's folder is named after the suite: the name comes first
  tools::LoadSuiteConfig({}, kConfigResourceId);
  const std::string bad = tools::CheckSuiteNames();
  if (!bad.empty()) {
    foundation::LogFile().WriteLog("refusing to remove anything: " + bad);
    return 1;
  }
  if (RelaunchFromTemp()) return 0;

  ZUninstallObj worker;
  Json::Value block;
  // Needs a real JSON true: 1 or "true" opens the window instead.
  if (ReadCmdLineJson(block) && block.isObject() && block["bSilent"].isBool() && block["bSilent"].asBool()) {
    worker.CloseRunningApps();
    worker.RunSilent(tools::GetDisplayName(), true);
    return 0;
  }

  tools::LoadTranslationTable({}, kLangResourceId);
  tools::SetLanguage(LoadLanguageSetting());
  ApplySkinSetting(tool_ui::LoadSkinSetting());

  ZMainFrame frame(worker);
  const QString title = QString("%1卸载程序").arg(QString::fromStdString(tools::GetDisplayName()));
  if (!frame.Create(nullptr, title)) return 1;
  frame.CenterWindow();
  frame.ShowModal();
  // The window may close during a removal; the process stays until the worker is idle.
  worker.WaitIdle();
  return 0;
}

}  // namespace uninstall
