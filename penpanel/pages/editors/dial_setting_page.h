#pragma once
// ZDialSettingPage: the pop-up in which the user chooses what one dial (dial,
// touch ring, slider or scroller) does, group by group. It edits a copy of the
// dial's sMuxKeyCfg and hands it back through the command bus:
// "ZDialSettingPage_OK" (the opener calls GetDialFunc and keeps the record
// when the tag is its own) and "ZDialSettingPage_Cancel". One instance per
// process. GUI thread only.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/widgets/control_ui.h"

#include <QString>

namespace penpanel {

class ZButton;
class ZCombUI;
class ZEditUI;
class ZOptionUI;
class ZScrollBarUI;
class ZVBoxUI;

inline constexpr int kDialEditorWidth = 370;
inline constexpr int kDialEditorHeight = 578;

// Object name of the option of an application's quick function.
QString MakeAppQuickFuncItemName(const QString& appName, const QString& funcName);

class ZDialSettingPage : public ZControlUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  static ZDialSettingPage* GetInstance();
  static void DestroyInstance();

  QString GetClassName() const override { return "ZDialSettingPage"; }

  // Places and shows the editor; the mouse class is offered unless `hideMouse`.
  void ShowPanel(bool hideMouse);
  void SetDialFunc(int dialIndex, const sMuxKeyCfg& rec, const QString& tag);
  void GetDialFunc(int& dialIndex, sMuxKeyCfg& rec, QString& tag) const;

  // Both do nothing unless the editor is open (between ShowPanel and the
  // first OnOK/OnCancel after it).
  void OnOK();
  void OnCancel();
  bool IsOpen() const { return m_Open; }

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 private:
  ZDialSettingPage();
  ~ZDialSettingPage() override;

  int m_DialIndex = 0;
  sMuxKeyCfg m_Rec;
  QString m_Tag;
  bool m_Open = false;
};

}  // namespace penpanel
