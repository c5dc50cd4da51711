#pragma once
// The page shown while no device is connected: the top bar, a picture with
// "设备未连接" and three help links opened in the web browser.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/widgets/desktop.h"

#include <QString>
#include <QWidget>

namespace penpanel {

class ZButton;
class ZHBoxUI;
class ZVBoxUI;

// The help address of a link ("ZButtonUI_NotRecognize", "ZButtonUI_NoSignal",
// "ZButtonUI_Contact") for a language name; empty for another name.
QString HelpLinkUrl(const QString& linkName, const QString& language);

class ZDisconnectedPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `desktop` opens the help links; `owner`, the application's main window,
  // takes the top bar's clicks.
  ZDisconnectedPage(IDesktop& desktop, QWidget& owner, QWidget* parent);
  ~ZDisconnectedPage() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 public slots:
  void OnBtnClicked(ZButton* button);

 private:
  IDesktop& m_Desktop;
  QWidget& m_Owner;
  void InitUI();
  ZHBoxUI* CreateTitleBar();
  ZVBoxUI* CreateHintArea();
  ZHBoxUI* CreateHelpLinks();
};

}  // namespace penpanel
