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

class ZPrimaryPenDataWnd : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  static ZPrimaryPenDataWnd* GetInstance();
  void ShowWnd();
  void HideWnd();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  ~ZPrimaryPenDataWnd() override;

 private:
  ZPrimaryPenDataWnd();
  ZLabelUI* m_Values = nullptr;
  bool m_FirstSampleLogged = false;
};

}  // namespace penpanel
