#pragma once
// The express-key page of the smaller keypad: its picture with hard-key and
// dial items, the key function tip, the icon bar and the editor hand-over,
// with the keypad's LED brightness and sleep time beside the picture.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/widgets/desktop.h"

#include <QString>
#include <QWidget>

namespace penpanel {

class ZButton;
class ZCombUI;
class ZControlUI;
class ZHBoxUI;
class ZLabelUI;
class ZOptionUI;
class ZSliderUI;
class ZTabCtrl;
class ZVBoxUI;
struct DeviceInfo;
struct LayoutKey;
struct TabFuncCfg;
struct TabletLayout;

class ZPlateShortcutPage_PadA : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `desktop` opens the manual.
  ZPlateShortcutPage_PadA(IDesktop& desktop, QWidget* parent);
  ~ZPlateShortcutPage_PadA() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 public slots:
  void OnSelectChanged(ZOptionUI* option);
  void OnClicked(ZButton* button);
  void OnSliderValueChanged(ZSliderUI* slider, int value);

 private:
  IDesktop& m_Desktop;
  void InitUI();
  ZHBoxUI* CreateBody();
  ZVBoxUI* CreateBrightnessRow();
  ZVBoxUI* CreateSleepTimeRow();
  ZVBoxUI* CreateDevicePanel();
  void OnDeviceEvent(const CmdMsgParam& param);
  void ReloadKeySetting();
  void CreateKeyItems(ZControlUI* canvas, const TabletLayout& layout);
  void CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index, const QString& group);
  void UpdateKeyItemStates(const TabFuncCfg& cfg);
  void UpdateOptions(const DeviceInfo& dev, const TabFuncCfg& cfg);
  void CreateKeyFuncTip();
  void ShowKeyFuncTip(ZOptionUI* item);
  void OpenKeySetting(ZOptionUI* item);
  void OpenDialSetting(ZOptionUI* item);
  void OnKeySettingOK();
  void OnDialSettingOK();
  void SelectEmptyKeyItem();
  void UpdatePowerInfo(const CmdMsgParam& param);
  void RelayoutItems();

  ZControlUI* m_Canvas = nullptr;
  QString m_LayoutModel;
  double m_Scale = 1.0;  // picture pixels to canvas pixels
  ZOptionUI* m_EmptyKeyItem = nullptr;
  ZTabCtrl* m_KeyTip = nullptr;
  ZLabelUI* m_TipLabel = nullptr;
  ZCombUI* m_TipComb = nullptr;
  ZVBoxUI* m_IconBar = nullptr;
  ZLabelUI* m_Battery = nullptr;
  ZLabelUI* m_BlueTooth = nullptr;
  ZVBoxUI* m_RootBox = nullptr;
  ZHBoxUI* m_BodyBox = nullptr;
  bool m_Refreshed = false;
};

}  // namespace penpanel
