#include "InstallUpdateUninstall/pensetup/install_app.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "InstallUpdateUninstall/pensetup/main_frame.h"
#include "InstallUpdateUninstall/pensetup/setup_state.h"
#include "foundation/log_file.h"

namespace setup {

int RunInstaller() {
  foundation::LogFile().Open({}, true);
  tools::LoadSuiteConfig({}, kConfigResourceId);
  tools::LoadTranslationTable({}, kLangResourceId);
  // names every path and registry key is built from: refuse rather than guess
  const std::string bad = tools::CheckSuiteNames();
  if (!bad.empty()) {
    foundation::LogFile().WriteLog("refusing to install: " + bad);
    tool_ui::ShowError("Err", QString::fromStdString(bad));
    return 1;
  }
  ApplySkinSetting(tool_ui::LoadSkinSetting());

  if (!tools::IsKeyboardMode()) {
    std::string previous;
    if (ReadReplaceableInstallPath(previous)) {
      if (!tool_ui::AskOkCancel(QString::fromStdString(tools::GetDisplayName()),
                                tool_ui::Tr("检测到存在旧版驱动，即将卸载旧版驱动"))) {
        return 0;
      }
      if (!RunPreviousUninstaller(previous, false)) {
        foundation::LogFile().WriteLog("the previous uninstaller did not start: " + previous);
      }
    }
  }

  ZInstallObj worker;
  ZMainFrame frame(worker);
  if (!frame.Create(nullptr, {})) return 1;
  frame.CenterWindow();
  frame.ShowModal();
  // the worker posts to the window: it must be done before the window goes
  worker.WaitIdle();
  return 0;
}

}  // namespace setup
