/*
 * Declares the three page containers of the uninstaller's window and the control names that code
 * and tests look them up by. The window feeds the progress page by forwarding the removal
 * messages, while the done page listens to control notifications itself. Both hold references, to
 * the frame and to the worker, so those must outlive the pages.
 */
#pragma once
// The uninstaller's pages: confirmation, progress and done.

#include "dui/layout.h"
#include "dui/paint_manager.h"
#include "dui/window.h"

namespace uninstall {

class ZUninstallObj;

inline constexpr const char* kPage1Name = "ZPage1_卸载前提示页";
// The digits inside the strings do not follow the constants: kPage2Name holds ZPage3 and
// kPage3Name holds ZPage2.
inline constexpr const char* kPage2Name = "ZPage3_卸载进度页";
inline constexpr const char* kPage3Name = "ZPage2_卸载完毕";
inline constexpr const char* kCloseButton = "CButtonUI_Close";
inline constexpr const char* kNoButton = "CButtonUI_No";
inline constexpr const char* kYesButton = "CButtonUI_Yes";
inline constexpr const char* kFinishButton = "CButtonUI_FinishUninstall";
inline constexpr const char* kRateLabel = "CLableUI_UninstallRate";
inline constexpr const char* kRateBar = "ZProgress_UninstallRate";

class ZPage1 : public dui::CContainerUI {
 public:
  void DoInit() override;
};

class ZPage2 : public dui::CContainerUI {
 public:
  explicit ZPage2(dui::WindowImplBase& frame) : m_frame(frame) {}
  void DoInit() override;
  // 1025 (wParam removed of lParam) and 1026 (done), as the window forwards them.
  void ProgressHandler(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam);

 private:
  dui::WindowImplBase& m_frame;
};

class ZPage3 : public dui::CContainerUI, public dui::INotifyUI {
 public:
  explicit ZPage3(ZUninstallObj& worker) : m_worker(worker) {}
  ~ZPage3() override;
  void DoInit() override;
  void Notify(dui::TNotifyUI& msg) override;

 private:
  ZUninstallObj& m_worker;
};

}  // namespace uninstall
