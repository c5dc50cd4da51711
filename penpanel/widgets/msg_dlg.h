#pragma once
// The application's confirmation dialog (frameless, rounded, draggable, run
// modally, answering 1 for OK and 0 otherwise; a lost device or the exit
// message ends it) and the plain tip dialog.

#include "penpanel/base/cmd_msg_handler.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace penpanel {

class ZButton;
class ZLabelUI;
class ZMenuBar;
class ZVBoxUI;

class ZMsgDlg : public QDialog, public ICmdMsgHandler {
  Q_OBJECT
 public:
  static constexpr int kCancel = 1;  // button flag bits
  static constexpr int kOK = 2;
  static constexpr int kWidth = 300;
  static constexpr int kMinHeight = 160;

  ZMsgDlg(QWidget* parent, int buttons);
  ~ZMsgDlg() override;

  int DoModal();
  void FitToText();
  void ResetUI();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  ZLabelUI* title = nullptr;
  ZLabelUI* text = nullptr;
  ZButton* cancelButton = nullptr;
  ZButton* okButton = nullptr;
  ZVBoxUI* box = nullptr;

 public slots:
  void OnClicked(ZButton* button);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void CreateUI();
  void StyleControls();

  int m_Buttons;
  bool m_Dragging = false;
  QPoint m_PressPos;
};

class ZTipDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kOK = 1;  // button flag bits
  static constexpr int kCancel = 2;

  ZTipDlg(const QString& title, const QString& text, int buttons, QWidget* parent = nullptr);
  int GetResult() const { return m_Result; }  // 0 closed, 1 OK, 2 Cancel

  ZMenuBar* menuBar = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

 public slots:
  void OnClose();
  void OnOK();
  void OnCancel();

 private:
  void CreateUI();

  QString m_Title;
  QString m_Text;
  int m_Result = 0;
  int m_Buttons;
};

int ShowTipDlg(const QString& title, const QString& text, int buttons);

}  // namespace penpanel
