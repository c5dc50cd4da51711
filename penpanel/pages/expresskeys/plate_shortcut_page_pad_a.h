#pragma once
// The express-key page of the smaller keypad: its picture with hard-key and
// dial items, the key function tip, the icon bar and the editor hand-over,
// with the keypad's LED brightness and sleep time beside the picture.

#include "penpanel/pages/expresskeys/express_key_page.h"
#include "penpanel/pages/expresskeys/keypad_rows.h"
#include "penpanel/widgets/desktop.h"

#include <QString>

namespace penpanel {

class ZHBoxUI;
class ZSliderUI;
class ZVBoxUI;
struct DeviceInfo;

class ZPlateShortcutPage_PadA : public ExpressKeyPage {
  Q_OBJECT
 public:
  // `desktop` opens the manual.
  ZPlateShortcutPage_PadA(IDesktop& desktop, QWidget& owner, QWidget* parent);

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 public slots:
  void OnSelectChanged(ZOptionUI* option) override;
  void OnClicked(ZButton* button) override;
  void OnSliderValueChanged(ZSliderUI* slider, int value);

 private:
  IDesktop& m_Desktop;
  void InitUI();
  ZHBoxUI* CreateBody();
  ZVBoxUI* CreateBrightnessRow();
  ZVBoxUI* CreateSleepTimeRow();
  void ReloadKeySetting() override;
  void UpdateOptions(const DeviceInfo& dev, const TabFuncCfg& cfg);

  ZVBoxUI* m_RootBox = nullptr;
  ZHBoxUI* m_BodyBox = nullptr;
  bool m_Refreshed = false;
  SliderDragWatch m_DragWatch;
};

}  // namespace penpanel
