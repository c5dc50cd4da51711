#pragma once
// The express-key page of tablets and pen displays: the device picture with
// one item per express key, soft key and dial (a click opens the key or dial
// editor, hovering shows the key's function), the row of key-kind switches,
// the floating icon bar (battery, Bluetooth, manual) and the key-group keys.
// Everything it shows and changes goes through the express-key store.

#include "penpanel/pages/expresskeys/express_key_page.h"
#include "penpanel/widgets/desktop.h"

#include <QString>

namespace penpanel {

class ZHBoxUI;
class ZLogFile;
class ZVBoxUI;
struct DeviceInfo;

class ZPlateShortcutPage : public ExpressKeyPage {
  Q_OBJECT
 public:
  // `desktop` opens the manual; `log` hears the key-group changes.
  ZPlateShortcutPage(IDesktop& desktop, ZLogFile& log, QWidget& owner, QWidget* parent);

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 public slots:
  void OnSelectChanged(ZOptionUI* option) override;
  void OnClicked(ZButton* button) override;

 private:
  IDesktop& m_Desktop;
  ZLogFile& m_Log;
  void InitUI();
  ZControlUI* CreateKeyArea();
  ZHBoxUI* CreateOptionRow();
  ZOptionUI* CreateSwitch(const QString& name, const QString& text, const QString& group);
  void ReloadKeySetting() override;
  void UpdateKeyItemStates(const TabFuncCfg& cfg) override;
  void UpdateOptions(const DeviceInfo& dev, const TabFuncCfg& cfg);
  void SetSwitch(ZOptionUI* option, bool (*setter)(bool, TabFuncCfg&));
  ZOptionUI* FindGroupKeyItem(int group);
  void OnCurKeyGroupIndex(const CmdMsgParam& param);
  void OnSelectKeyGroup(const CmdMsgParam& param);

  ZHBoxUI* m_PictureRow = nullptr;
  ZVBoxUI* m_RootBox = nullptr;
};

}  // namespace penpanel
