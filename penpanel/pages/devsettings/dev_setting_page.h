#pragma once
// The device settings pop-up: product and firmware, cursor calibration, the
// pen switches, local backup (import, export, factory defaults) and the
// preferences the model supports. Every control stores through the
// configuration functions at once. A process-wide singleton.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/devsettings/setting_popup.h"
#include "penpanel/widgets/desktop.h"

#include <vector>

namespace penpanel {

class ZButton;
class ZOptionUI;
class ZSliderUI;
class ZVBoxUI;
class ZHBoxUI;
class ZLabelUI;
class ZLogFile;
struct DevSettingRows;
struct DevSliderRow;
struct DevSwitchRow;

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
  ZDevSettingPage(IDesktop& desktop, ZLogFile& log, QWidget& owner);

  IDesktop& m_Desktop;
  ZLogFile& m_Log;

  void InitUI();
  QWidget* CreateDeviceSection();
  QWidget* CreatePenSection();
  QWidget* CreateBackupSection();
  QWidget* CreatePreferenceSection();
  ZHBoxUI* CreateOptionRow(const DevSwitchRow& spec);
  ZVBoxUI* CreatePreferenceRow(const DevSwitchRow& spec);
  ZVBoxUI* CreateSliderRow(const DevSliderRow& spec);
  ZVBoxUI* CreateMouseModeRow();
  ZButton* CreateTextButton(const QString& name, const QString& text);
  // The slider of `spec`, whose value `label` shows.
  ZSliderUI* CreateSlider(const DevSliderRow& spec, ZLabelUI* label, int ticks, bool round);
  // Names `box` as `row`'s own box, which the model's capabilities show or hide.
  void NameRowBox(ZVBoxUI* box, const DevSwitchRow& row);
  void UpdateDeviceInfo();
  void LoadValues();
  void EnableMouseSpeed(bool on);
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
  // Every switch and slider with its row, and the boxes the capabilities show.
  struct BoundSwitch {
    const DevSwitchRow* row;
    ZOptionUI* option;
  };
  struct BoundSlider {
    const DevSliderRow* row;
    ZSliderUI* slider;
    ZLabelUI* label;
  };
  struct RowBox {
    bool DevSettingRows::*shown;
    QWidget* box;
  };
  std::vector<BoundSwitch> m_Switches;
  std::vector<BoundSlider> m_Sliders;
  std::vector<RowBox> m_RowBoxes;
  bool m_SliderDragging = false;
  bool m_FilterInstalled = false;
};

}  // namespace penpanel
