#pragma once
// The express-key page of the larger keypad: its picture (turned with the
// keypad) with hard-key and dial items, the key function tip, the icon bar
// and the editor hand-over; beside the picture the six named key groups, the
// sleep time and the rotation. It keeps the keypad's display (group name and
// eight key texts) up to date for the application in front.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/widgets/desktop.h"

#include <QString>
#include <QTimer>
#include <QWidget>

namespace penpanel {

class ZButton;
class ZCombUI;
class ZControlUI;
class ZEditUI;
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

// "Type" of the key texts sent to the keypad.
inline constexpr int kKeyTextsRefresh = 0;
inline constexpr int kKeyTextsEdited = 2;
inline constexpr int kForegroundPollMs = 1000;
inline constexpr int kRotateLockMs = 2000;

class ZPlateShortcutPage_PadB : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `desktop` opens the manual.
  ZPlateShortcutPage_PadB(IDesktop& desktop, QWidget* parent);
  ~ZPlateShortcutPage_PadB() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  // Key groups and the keypad's display texts.
  void OnKeyGroupUpDown(const CmdMsgParam& param, bool up);
  void RefreshGroupName(bool send);
  void SendKeyTexts(int type, const QString& appPath);
  void OnPadConnected(const DeviceInfo& dev);

 public slots:
  void OnSelectChanged(ZOptionUI* option);
  void OnClicked(ZButton* button);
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
  ZVBoxUI* CreateDevicePanel();
  void OnDeviceEvent(const CmdMsgParam& param);
  void ReloadKeySetting();
  void CreateKeyItems(int angle);
  void CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index, const QString& group,
                     int angle, const TabletLayout& layout);
  void UpdateKeyItemStates(const TabFuncCfg& cfg);
  void UpdateOptions(const TabFuncCfg& cfg);
  void EnableRotateOptions(bool enable, const QString& name);
  void ApplyRotation(int angle);
  void CreateKeyFuncTip();
  void ShowKeyFuncTip(ZOptionUI* item);
  void OpenKeySetting(ZOptionUI* item);
  void OpenDialSetting(ZOptionUI* item);
  void OnKeySettingOK();
  void OnDialSettingOK();
  void SelectEmptyKeyItem();
  void UpdatePowerInfo(const CmdMsgParam& param);
  void RelayoutItems();

  ZVBoxUI* m_PictureColumn = nullptr;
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
  QTimer m_ForegroundTimer;
  QTimer m_RotateTimer;
};

}  // namespace penpanel
