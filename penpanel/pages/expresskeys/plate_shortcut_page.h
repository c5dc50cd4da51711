#pragma once
// The express-key page of tablets and pen displays: the device picture with
// one item per express key, soft key and dial (a click opens the key or dial
// editor, hovering shows the key's function), the row of key-kind switches,
// the floating icon bar (battery, Bluetooth, manual) and the key-group keys.
// Everything it shows and changes goes through the express-key store.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/widgets/desktop.h"
#include "penpanel/pages/expresskeys/express_key_rules.h"

#include <QString>
#include <QWidget>

namespace penpanel {

class ZButton;
class ZCombUI;
class ZControlUI;
class ZHBoxUI;
class ZLabelUI;
class ZOptionUI;
class ZTabCtrl;
class ZVBoxUI;
struct DeviceInfo;
struct LayoutKey;
struct TabFuncCfg;
struct TabletLayout;

class ZPlateShortcutPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `desktop` opens the manual.
  ZPlateShortcutPage(IDesktop& desktop, QWidget* parent);
  ~ZPlateShortcutPage() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 public slots:
  void OnSelectChanged(ZOptionUI* option);
  void OnClicked(ZButton* button);

 private:
  IDesktop& m_Desktop;
  void InitUI();
  ZControlUI* CreateKeyArea();
  ZHBoxUI* CreateOptionRow();
  ZOptionUI* CreateSwitch(const QString& name, const QString& text, const QString& group);
  ZVBoxUI* CreateDevicePanel();
  void OnDeviceEvent(const CmdMsgParam& param);
  void ReloadKeySetting();
  void CreateKeyItems(ZControlUI* canvas, const TabletLayout& layout);
  void CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index, const QString& group);
  void UpdateKeyItemStates(const TabFuncCfg& cfg);
  void UpdateOptions(const DeviceInfo& dev, const TabFuncCfg& cfg);
  void SetSwitch(ZOptionUI* option, bool (*setter)(bool, TabFuncCfg&));
  void CreateKeyFuncTip();
  void ShowKeyFuncTip(ZOptionUI* item);
  void OpenKeySetting(ZOptionUI* item);
  void OpenDialSetting(ZOptionUI* item);
  void OnKeySettingOK();
  void OnDialSettingOK();
  void SelectEmptyKeyItem();
  ZOptionUI* FindGroupKeyItem(int group);
  void OnCurKeyGroupIndex(const CmdMsgParam& param);
  void OnSelectKeyGroup(const CmdMsgParam& param);
  void UpdatePowerInfo(const CmdMsgParam& param);
  void RelayoutItems();

  ZHBoxUI* m_PictureRow = nullptr;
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
};

}  // namespace penpanel
