#pragma once
// The page shown while devices are connected: a cell per device (picture and
// name) that asks for the device's detail page when clicked, paged by a
// toggle once more than three devices are connected.

#include "penpanel/base/cmd_msg_handler.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <vector>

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
  // The row holds a cell and its gap for each device of `shown`, in order:
  // the cells of devices still shown as before stay, the others go.
  void SyncDevCells(const std::vector<DeviceInfo>& shown);

  // A cell of the row, the device it shows and how it shows it.
  struct DevCell {
    QString uuid;
    QString look;
    ZVBoxUI* cell;
    QWidget* gap;
  };
  ZHBoxUI* m_DevRow = nullptr;
  std::vector<DevCell> m_Cells;
  QHash<QString, QImage> m_Pictures;  // decoded once per model shown
};

}  // namespace penpanel
