#pragma once
// Stand-in until the real page is built: the least the main window needs.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/widgets/control_ui.h"

#include <QDialog>
#include <QWidget>

namespace penpanel {

class ZButton;
class ZHBoxUI;
class ZLabelUI;
class ZVBoxUI;

// Floats over the pages; its construction registers "ShowMainWnd" and "CheckScreen".
class ZSysSettingPage : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZSysSettingPage(QWidget* parent);
  void ScrollToTop() {}
};

}  // namespace penpanel
