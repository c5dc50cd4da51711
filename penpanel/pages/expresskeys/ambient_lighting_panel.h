#pragma once
// The express-key page's second key-area page: an empty area whose bus
// handler refreshes it on device events. The express-key page keeps the
// configuration readable, so the panel saves and announces nothing itself.

#include "penpanel/base/cmd_msg_handler.h"

#include <QWidget>

namespace penpanel {

class ZButton;
class ZControlUI;
class ZHBoxUI;
class ZOptionUI;
class ZVBoxUI;

class ZAmbientLightingPanel : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  explicit ZAmbientLightingPanel(QWidget* parent);
  ~ZAmbientLightingPanel() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 public slots:
  void OnSelectChanged(ZOptionUI* option);
  void OnClicked(ZButton* button);

 private:
  void InitUI();
  void Refresh();

  ZHBoxUI* m_AreaBox = nullptr;
  ZControlUI* m_Canvas = nullptr;
  ZVBoxUI* m_RootBox = nullptr;
};

}  // namespace penpanel
