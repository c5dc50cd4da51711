#pragma once
// The installer's main window: 480 x 320, no system caption, the title bar
// with its close button above the tab of pages. It receives the worker's
// progress messages and asks the user before programs are ended.

#include "InstallUpdateUninstall/workers/install_obj.h"
#include "dui/window.h"

namespace dui {
class CTabLayoutUI;
}

namespace setup {

inline constexpr const char* kCloseButton = "ZMainFrame_CButtonUI_Close";
inline constexpr const char* kInstallButton = "ZPage_Declare_CButtonUI_OK";
inline constexpr const char* kAgreeOption = "COptionUI_Agree";
inline constexpr const char* kLicenceLink = "COptionUI_OpenDeclareUrl";
inline constexpr const char* kRateLabel = "CLableUI_InstallRate";
inline constexpr const char* kRateBar = "ZProgress_InstallRate";
inline constexpr const char* kFinishButton = "CButtonUI_InstallFinish";
inline constexpr const char* kFailExitButton = "CButtonUI_ZPage_Fail_Exit";
inline constexpr const char* kMissingLabel = "CLableUI_Missing";
inline constexpr int kPageDeclare = 0;
inline constexpr int kPageInstalling = 1;
inline constexpr int kPageFinish = 2;
inline constexpr int kPageFail = 3;

class ZMainFrame : public dui::WindowImplBase, public IInstallWindow {
 public:
  explicit ZMainFrame(ZInstallObj& worker);
  ~ZMainFrame() override;

  QString GetWindowClassName() const override { return "ZMainFrame2"; }
  dui::LRESULT HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) override;
  void InitWindow() override;
  dui::LRESULT OnNcHitTest(const QPoint& screenPt) override;
  void Notify(dui::TNotifyUI& msg) override;

  // IInstallWindow, from the worker's thread.
  void PostMsg(uint32_t msg, uint64_t wParam, int64_t lParam) override;
  bool ConfirmEndPrograms(const std::vector<std::string>& programs) override;

  int CurrentPage() const;
  void ShowPage(int index);
  // The installation base folder the install button uses.
  static std::string InstallBase();

 private:
  void InitWindowAttr();
  void OnDriversDone();

  ZInstallObj& m_worker;
  dui::CTabLayoutUI* m_pTab = nullptr;  // owned by the control tree
};

}  // namespace setup
