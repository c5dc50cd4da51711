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

class GuidPage : public QWidget {
  Q_OBJECT
 public:
  static GuidPage* GetInstance();
  void ShowGuide();

 private:
  GuidPage();
};

}  // namespace penpanel
