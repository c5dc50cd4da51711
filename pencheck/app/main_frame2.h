#pragma once
// ZMainFrame2: Pencheck's window, 760 x 720 with rounded corners: the title
// "软件诊断", minimise and close buttons, and the diagnosis page.

#include "pencheck/dialog/base_dialog.h"

#include <string>

namespace dui {
class CTabLayoutUI;
class CHorizontalLayoutUI;
}  // namespace dui

namespace pencheck {

class IUserPrompt;

inline constexpr int kFrameWidth = 760;
inline constexpr int kFrameHeight = 720;
inline constexpr int kFrameCaption = 50;
inline constexpr const char* kFrameTitle = "Pencheck Tool";
inline constexpr const char* kMinimizeButton = "CButtonUI_最小化";
inline constexpr const char* kCloseButton = "CButtonUI_关闭";
inline constexpr const char* kFontFace = "微软雅黑";

class ZMainFrame2 : public tool_ui::ZBaseDialog {
 public:
  ZMainFrame2(IUserPrompt& prompt, std::string programDir);
  ~ZMainFrame2() override;

  QString GetWindowClassName() const override { return "ZMainFrame"; }
  dui::LRESULT HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) override;
  void InitWindow() override;
  void Notify(dui::TNotifyUI& msg) override;
  dui::CControlUI* CreateClientArea() override;
  void InitWindowAttr() override;

  dui::CTabLayoutUI* Pages() const { return m_pTab; }

 private:
  dui::CHorizontalLayoutUI* CreateTitleBar();
  dui::CHorizontalLayoutUI* CreateSysButtons();
  dui::CTabLayoutUI* CreatePages();
  dui::LRESULT OnSysCommand(dui::WPARAM command);
  void UpdateMaxRestoreButtons();

  IUserPrompt& m_prompt;
  std::string m_programDir;
  dui::CTabLayoutUI* m_pTab = nullptr;  // owned by the control tree
};

}  // namespace pencheck
