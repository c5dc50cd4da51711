#pragma once
// The uninstaller's main window: 480 x 320 without system caption, a shadow,
// and three pages (confirmation, progress, done). Y and N answer the
// confirmation page from the keyboard.

#include "InstallUpdateUninstall/common/progress_window.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "dui/shadow_window.h"
#include "dui/window.h"

namespace dui {
class CTabLayoutUI;
}

namespace uninstall {

class ZMainFrame : public dui::WindowImplBase, public tools::IProgressWindow {
 public:
  explicit ZMainFrame(ZUninstallObj& worker);
  ~ZMainFrame() override;

  QString GetWindowClassName() const override { return "ZMainFrame"; }
  dui::LRESULT HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) override;
  void InitWindow() override;
  dui::LRESULT OnNcHitTest(const QPoint& screenPt) override;
  void Notify(dui::TNotifyUI& msg) override;
  void PostMsg(uint32_t msg, uint64_t wParam, int64_t lParam) override { PostMessage(msg, wParam, lParam); }

  void StartRemoval();
  int CurrentPage() const;
  void ShowPage(int index);
  const UninstallEntry& Entry() const { return m_entry; }
  Kestlib::CShadowWindow& Shadow() { return m_shadow; }

 private:
  void InitWindowAttr();
  void LoadSkinZip();
  void CreatePages();
  void SetupShadow();

  ZUninstallObj& m_worker;
  UninstallEntry m_entry;
  dui::CTabLayoutUI* m_pTab = nullptr;  // owned by the control tree
  Kestlib::CShadowWindow m_shadow{150, 5, 0, 5, 5, 0};
};

}  // namespace uninstall
