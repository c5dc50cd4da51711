#pragma once
// ZPencheckPage: the diagnosis page. It shows the state of the Wintab copies,
// the input service and the virtual HID access with a repair button each,
// Photoshop's input switch, the processes holding the Wintab library (with
// refresh and close-all) and the per-application Windows Ink switch file.
// Programs are ended only after the user agreed, by process id.

#include "dui/layout.h"
#include "dui/paint_manager.h"

#include <string>

namespace dui {
class CButtonUI;
class CControlUI;
class ZHorizontalBox;
class ZVerticalBox;
}  // namespace dui

namespace tool_ui {
class ZScrollList;
}

namespace pencheck {

class IUserPrompt;

inline constexpr const char* kWintabStatus = "CLableUI_Wintab32Status";
inline constexpr const char* kRepairWintab = "CButtonUI_RepairWintab";
inline constexpr const char* kWinInkStatus = "CLableUI_WinInkStatus";
inline constexpr const char* kRepairWinInk = "CButtonUI_RepairWinInk";
inline constexpr const char* kVirtualHidStatus = "CLableUI_VimultiStatus";
inline constexpr const char* kRepairDriver = "CButtonUI_RepairVimulti";
inline constexpr const char* kPhotoshopWintab = "CButtonUI_PSUseWinTab";
inline constexpr const char* kPhotoshopWinInk = "CButtonUI_PSNoUseWinTab";
inline constexpr const char* kRefreshButton = "CButtonUI_Freshen";
inline constexpr const char* kCloseAllButton = "CButtonUI_CloseAllWintabApp";
inline constexpr const char* kDisableWinInkOption = "COptionUI_DisableWinInk";
inline constexpr const char* kDisableWinInkFile = "DisableWinInk.cfg";

inline constexpr const char* kCloseHoldersFirst = "请关闭 Wintab32关联进程(Please close the Wintab32 associated process)";
inline constexpr const char* kRepairWinInkFailed = "修复 WinInk 失败:";
inline constexpr const char* kRepairDriverFailed = "修复 Driver 失败:";
inline constexpr const char* kAskCloseHolders = "以下程序正在使用 Wintab32，确定要关闭它们吗？";
inline constexpr const char* kAskRestartDriver = "驱动程序需要重新启动才能生效，确定要关闭以下程序吗？";
inline constexpr uint32_t kDriverRestartPauseMs = 2000;

class ZPencheckPage : public dui::CContainerUI, public dui::INotifyUI {
 public:
  // `programDir` holds the Windows Ink switch file (this program's folder).
  ZPencheckPage(IUserPrompt& prompt, std::string programDir);
  ~ZPencheckPage() override;

  void DoInit() override;
  void Notify(dui::TNotifyUI& msg) override;

  void BuildRows();
  void RefreshStatus();
  void RefreshProcessList();
  void RepairWintab();
  void RepairWinInk();
  void RepairDriver();
  // Ends the holders of the Wintab library after the user agreed.
  void CloseAllWintabApps();

  tool_ui::ZScrollList* ProcessList() const { return m_pProcessList; }
  std::string DisableWinInkPath() const;

 private:
  dui::ZVerticalBox* CreateProtocolSection();
  dui::ZVerticalBox* CreateDriverSection();
  dui::ZVerticalBox* CreatePhotoshopSection();
  dui::ZVerticalBox* CreateProcessSection();
  dui::ZHorizontalBox* CreateWinInkOptionRow();
  dui::CButtonUI* CreateTextButton(const QString& name, const QString& text);
  dui::CControlUI* Find(const char* name) const;
  void SetControlText(const char* name, const QString& text);

  IUserPrompt& m_prompt;
  std::string m_programDir;
  tool_ui::ZScrollList* m_pProcessList = nullptr;  // owned by the control tree
};

// The sum of the fixed heights of the container's visible children; 0 for null.
int SumVisibleChildHeights(dui::CContainerUI* container);
// Sets "Using" of the switch file at `path` (a missing or damaged file counts
// as empty) and writes the whole document back; false when it cannot be written.
bool WriteDisableWinInkCfg(const std::string& path, bool selected);
// "Using" of the switch file; false when the file or the key is missing.
bool ReadDisableWinInkCfg(const std::string& path);

}  // namespace pencheck
