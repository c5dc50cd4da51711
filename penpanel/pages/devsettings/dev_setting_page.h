#pragma once
// The device settings pop-up: product and firmware, cursor calibration, the
// pen switches, local backup (import, export, factory defaults) and the
// preferences the model supports. Every control stores through the
// configuration functions at once. A process-wide singleton.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/devsettings/setting_popup.h"
#include "penpanel/widgets/desktop.h"

namespace penpanel {

class ZButton;
class ZOptionUI;
class ZSliderUI;
class ZVBoxUI;
class ZHBoxUI;
class ZLogFile;

class ZDevSettingPage : public ZSettingPopup, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The one pop-up, made on the first call; the backup asks `desktop` for
  // files and writes to `log`; it is placed beside `owner`.
  static ZDevSettingPage* GetInstance(IDesktop& desktop, ZLogFile& log, QWidget& owner);
  // The instance if one exists (for the exit path and tests).
  static ZDevSettingPage* Existing();
  ~ZDevSettingPage() override;

  void ShowPage();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  void ExportBackup();
  void ImportBackup();
  void RestoreDefault();

 public slots:
  void OnClicked(ZButton* button);
  void OnSelectChanged(ZOptionUI* option);
  void OnValueChanged(ZSliderUI* slider, int value);

 private:
  struct PreferenceRowSpec;
  struct SliderRowSpec;

  ZDevSettingPage(IDesktop& desktop, ZLogFile& log, QWidget& owner);

  IDesktop& m_Desktop;
  ZLogFile& m_Log;

  void InitUI();
  QWidget* CreateDeviceSection();
  QWidget* CreatePenSection();
  QWidget* CreateBackupSection();
  QWidget* CreatePreferenceSection();
  ZHBoxUI* CreateOptionRow(const QString& name, const QString& title, const QString& desc);
  ZVBoxUI* CreatePreferenceRow(const PreferenceRowSpec& spec);
  ZVBoxUI* CreateSliderRow(const SliderRowSpec& spec);
  ZVBoxUI* CreateMouseModeRow();
  ZButton* CreateTextButton(const QString& name, const QString& text);
  ZSliderUI* CreateSlider(const QString& name, int minimum, int maximum, int ticks, bool round);
  void UpdateDeviceInfo();
  void LoadValues();
  void StartCursorCalibration();
  void HidePage();
  int ShowMessage(const QString& text, bool withCancel);

  ZVBoxUI* m_DevBox = nullptr;
  ZVBoxUI* m_CalibrationBox = nullptr;
  ZVBoxUI* m_PenBox = nullptr;
  ZVBoxUI* m_PenBody = nullptr;
  ZVBoxUI* m_TiltBox = nullptr;
  ZVBoxUI* m_PrefBox = nullptr;
  ZVBoxUI* m_PrefBody = nullptr;
  bool m_SliderDragging = false;
  bool m_FilterInstalled = false;
};

}  // namespace penpanel
