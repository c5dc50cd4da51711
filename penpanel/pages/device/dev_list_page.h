#pragma once
// The page shown while devices are connected: a cell per device (picture and
// name) that asks for the device's detail page when clicked, paged by a
// toggle once more than three devices are connected.

#include "penpanel/base/cmd_msg_handler.h"

#include <QWidget>

namespace penpanel {

class ZButton;
class ZHBoxUI;
class ZOptionUI;
class ZVBoxUI;
struct DeviceInfo;

inline constexpr int kDevCellWidth = 278;
inline constexpr int kDevCellHeight = 211;
inline constexpr int kDevCellGap = 35;

class ZDevListPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `owner`: the application's main window, which takes the top bar's clicks.
  ZDevListPage(QWidget& owner, QWidget* parent);
  ~ZDevListPage() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  int CellCount() const;
  ZVBoxUI* BuildCell_Dev(const DeviceInfo& info);

 public slots:
  void OnBtnClicked(ZButton* button);
  void OnSelectChanged(ZOptionUI* option);

 private:
  QWidget& m_Owner;
  void InitUI();
  ZHBoxUI* CreateTitleBar();
  ZVBoxUI* CreateDevListArea();
  void UpdateDevCells();

  ZHBoxUI* m_DevRow = nullptr;
};

}  // namespace penpanel
