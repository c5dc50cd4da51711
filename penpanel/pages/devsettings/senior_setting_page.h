#pragma once
// The advanced pen settings pop-up: the force for full pressure and whether
// a pen button needs the tip on the surface. It edits a working copy that
// is stored when the pop-up is accepted (a press outside it) and dropped
// when it is cancelled (a device or pen change). A process-wide singleton.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/devsettings/setting_popup.h"

namespace penpanel {

class ZLogFile;
class ZVBoxUI;

class ZSeniorSettingPage : public ZSettingPopup, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The one pop-up, made on the first call; it writes to `log` and is placed
  // beside `owner`.
  static ZSeniorSettingPage* GetInstance(ZLogFile& log, QWidget& owner);
  static ZSeniorSettingPage* Existing();
  ~ZSeniorSettingPage() override;

  void ShowPage();
  // Stores the values, sends "ZDialSettingPage_OK" and hides; nothing when not open.
  void OnOK();
  // Hides and posts "ZDialSettingPage_Cancel".
  void OnCancel();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ZSeniorSettingPage(ZLogFile& log, QWidget& owner);
  void InitUI();
  ZVBoxUI* CreatePressureParagraph();
  ZVBoxUI* CreatePenKeyTouchParagraph();
  void LoadValues();
  void SaveValues();

  ZLogFile& m_Log;
  bool m_Open = false;
  QString m_ModelCode;
  int m_PenId = 0;
};

}  // namespace penpanel
