#pragma once
// The express-key page of the larger keypad: its picture (turned with the
// keypad) with hard-key and dial items, the key function tip, the icon bar
// and the editor hand-over; beside the picture the six named key groups, the
// sleep time and the rotation. It keeps the keypad's display (group name and
// eight key texts) up to date for the application in front.

#include "penpanel/pages/expresskeys/express_key_page.h"
#include "penpanel/pages/expresskeys/express_key_rules.h"
#include "penpanel/pages/expresskeys/keypad_rows.h"
#include "penpanel/widgets/desktop.h"

#include <QString>
#include <QTimer>

namespace penpanel {

class ZEditUI;
class ZHBoxUI;
class ZSliderUI;
class ZVBoxUI;
struct DeviceInfo;

// "Type" of the key texts sent to the keypad.
inline constexpr int kKeyTextsRefresh = 0;
inline constexpr int kKeyTextsEdited = 2;
inline constexpr int kForegroundPollMs = 1000;
inline constexpr int kRotateLockMs = 2000;

class ZPlateShortcutPage_PadB : public ExpressKeyPage {
  Q_OBJECT
 public:
  // `desktop` opens the manual.
  ZPlateShortcutPage_PadB(IDesktop& desktop, QWidget& owner, QWidget* parent);
  ~ZPlateShortcutPage_PadB() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  // Key groups and the keypad's display texts.
  void OnKeyGroupUpDown(const CmdMsgParam& param, bool up);
  void RefreshGroupName(bool send);
  void SendKeyTexts(int type, const QString& appPath);
  void OnPadConnected(const DeviceInfo& dev);

 public slots:
  void OnSelectChanged(ZOptionUI* option) override;
  void OnClicked(ZButton* button) override;
  void OnSliderValueChanged(ZSliderUI* slider, int value);
  void OnTextChanged(ZEditUI* edit, QString text);
  void OnTimeOut();
  void OnTimeOut_EnableRotateOpt();

 private:
  IDesktop& m_Desktop;
  void InitUI();
  ZVBoxUI* CreateKeyGroupRow();
  ZVBoxUI* CreateSleepTimeRow();
  ZHBoxUI* CreateRotateRow();
  void ReloadKeySetting() override;
  void UpdateOptions(const TabFuncCfg& cfg);
  void EnableRotateOptions(bool enable, const QString& name);
  void ApplyRotation(int angle);
  void CenterCanvas();
  bool OnKeySettingOK() override;

  ZVBoxUI* m_PictureColumn = nullptr;
  ZVBoxUI* m_RootBox = nullptr;
  ZHBoxUI* m_BodyBox = nullptr;
  QTimer m_ForegroundTimer;
  QTimer m_RotateTimer;
  SliderDragWatch m_DragWatch;
  ForegroundChange m_LastForeground;
};

}  // namespace penpanel
