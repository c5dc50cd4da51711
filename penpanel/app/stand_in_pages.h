#pragma once
// The pages and windows the main window and the start-up hold, in the least
// form they need: the disconnected page, the device list and detail pages,
// the application settings page (which registers the user's hot keys), the
// feature guide, the primary pen data window and the single-instance dialogs
// the main window closes. Each keeps the object names the main window and the
// bus rely on.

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

// Floats over the pages; its construction registers "ShowMainWnd" and "CheckScreen".
class ZSysSettingPage : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZSysSettingPage(QWidget* parent);
  void ScrollToTop() {}
};

class GuidPage : public QWidget {
  Q_OBJECT
 public:
  static GuidPage* GetInstance();
  void ShowGuide();

 private:
  GuidPage();
};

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

class ZScreenCalibrateDlg : public QDialog {
  Q_OBJECT
 public:
  static ZScreenCalibrateDlg* GetInstance();
};

class ZShowEKeyValueDlg : public QDialog {
  Q_OBJECT
 public:
  static ZShowEKeyValueDlg* GetInstance(QWidget* parent);
};

struct ZVKeyBoardWnd {
  static void CloseAllWnds() {}
  static bool IsAnyWndVisible() { return false; }
};

// Deletes the instances above that exist; the start-up calls it before the main window goes.
void DeleteStandInWindows();

}  // namespace penpanel
