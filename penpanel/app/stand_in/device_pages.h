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

class ZDisconnectedPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  explicit ZDisconnectedPage(QWidget* parent);
  ~ZDisconnectedPage() override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
};

class ZDevListPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  explicit ZDevListPage(QWidget* parent);
  ~ZDevListPage() override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  int CellCount() const;

 public slots:
  void OnBtnClicked(ZButton* button);

 private:
  void UpdateDevCells();
  ZHBoxUI* m_Row = nullptr;
};

class ZDevDetailPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  explicit ZDevDetailPage(QWidget* parent);
  ~ZDevDetailPage() override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 private:
  ZLabelUI* m_Name = nullptr;
};

}  // namespace penpanel
