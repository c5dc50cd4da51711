#pragma once
// ZBaseDialog: the base of the tool programs' skinned top-level windows
// (Pencheck's, Penfetch's). It builds the derived class's control tree at
// creation, keeps interactive controls clickable inside the caption while
// the rest drags the window, swallows maximising unless allowed, and offers
// a default client area with a small title bar.

#include "dui/window.h"

#include <QMargins>
#include <QPoint>
#include <QRect>

namespace dui {
class CHorizontalLayoutUI;
class CControlUI;
}  // namespace dui

namespace tool_ui {

inline constexpr int kBaseCaptionHeight = 55;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class ZBaseDialog : public dui::WindowImplBase {
 public:
  ZBaseDialog();
  ~ZBaseDialog() override;

  QString GetWindowClassName() const override { return "ZBaseDialog"; }
  dui::LRESULT HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) override;
  dui::LRESULT OnNcHitTest(const QPoint& screenPt) override;
  void Notify(dui::TNotifyUI& msg) override;

  // Builds and returns the root control (owned by the paint manager after).
  virtual dui::CControlUI* CreateClientArea();
  // The window's size attributes.
  virtual void InitWindowAttr();
  dui::CHorizontalLayoutUI* CreateTitleBar();

 protected:
  // 1 lets a maximise command through; 0 swallows it.
  int m_nAllowMaximize = 0;
};

// The caption hit test in client coordinates. `client` is the client
// rectangle, `controlClass` the class of the control under the point (empty:
// none). Sizing borders count only while the window is not maximised.
dui::LRESULT BaseDialogHitTest(const QPoint& pt, const QRect& client, const QMargins& sizeBox,
                               const QMargins& caption, bool maximized, const QString& controlClass);

}  // namespace tool_ui
