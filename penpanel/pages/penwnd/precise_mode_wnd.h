#pragma once
// The precise-mode overlay: dims the screen under the cursor except the
// smaller area the whole tablet maps onto, and tells Penhost that area
// (command 33); hiding returns the device to its normal mapping. While shown,
// its owner (the application's main window) takes no input.

#include "penpanel/base/cmd_msg_handler.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace penpanel {

class ZControlUI;
class ZHBoxUI;
class ZLabelUI;

class ZPreciseModeWnd : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // Made on the first call for `owner`.
  static ZPreciseModeWnd* GetInstance(QWidget& owner);
  static ZPreciseModeWnd* Existing();
  ~ZPreciseModeWnd() override;

  // Hides when shown; else lays the area out around the cursor and shows.
  void ToggleShow(int level, const QString& uuid);
  bool AdjustMouseArea();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  int Level() const { return m_Level; }

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  explicit ZPreciseModeWnd(QWidget& owner);
  void InitUI();

  // Held weakly: the overlay may outlive the window it was given.
  QPointer<QWidget> m_Owner;
  ZControlUI* m_Top = nullptr;
  ZControlUI* m_Left = nullptr;
  ZLabelUI* m_Label = nullptr;
  ZHBoxUI* m_Middle = nullptr;
  ZControlUI* m_Frame = nullptr;
  int m_Level = 1;
  QString m_Uuid;
};

}  // namespace penpanel
