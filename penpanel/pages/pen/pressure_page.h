#pragma once
// The right half of the pen tab: the pressure curve editor with its presets,
// the pressure test canvas with the live pressure bar, and the button to the
// advanced pen settings.

#include "penpanel/base/cmd_msg_handler.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>

class QTabletEvent;

namespace penpanel {

class ZButton;
class ZHBox;
class ZLabelUI;
class ZLogFile;
class ZPressureControlUI;
class ZPressureTestUI;
struct PenCfg;
struct PressureTitle;

inline constexpr const char* kPressureBarName = "ZVProgressBarUI_PenPressure";
inline constexpr int kPressureBarMax = 8191;
inline constexpr int kPresetSpace = 200;
inline constexpr const char* kHighPressureText = "8191+";

// A preset curve in the 200 x 200 space, y upwards.
struct PressurePreset {
  int x0, y0, x1, y1, x2, y2;
};
// Presets 1, 2, 4 and 5 (3 is the default curve); null for other numbers.
const PressurePreset* FindPressurePreset(int n);
bool IsHighPressureModel(const QString& modelCode);
// The maximum label's text.
QString PressureLabelText(uint32_t maxP, const QString& modelCode, bool versionSecondFieldSet);
// A curve whose P1 or P2 is (0, 0) cannot be drawn and is replaced.
bool IsBrokenCurve(const PenCfg& cfg);
// The curve written when the driver reports a device whose curve is broken.
void SetRepairCurve(int32_t maxP, PenCfg& cfg);

class ZPressurePage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `log` and `owner` (the application's main window) go to the advanced
  // settings it opens.
  ZPressurePage(ZLogFile& log, QWidget& owner, QWidget* parent = nullptr);
  ~ZPressurePage() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  ZPressureControlUI* GetCurveControl() const { return m_CurveControl; }
  ZPressureTestUI* GetTestCanvas() const { return m_TestCanvas; }
  ZLabelUI* GetMaxLabel() const { return m_MaxLabel; }

 public slots:
  void OnClicked(ZButton* button);

 protected:
  void tabletEvent(QTabletEvent* e) override;

 private:
  void InitUI();
  ZHBox* TitleRowOf(const PressureTitle& title);
  ZHBox* CurveRow();
  ZHBox* AxisRow();
  ZHBox* LegendRow();
  ZHBox* TestRow();
  ZHBox* SeniorRow();
  // `global` is the pen's position on the screen.
  void ShowPenPressure(float pressure, QPoint global);
  void UpdatePressureLabel(const PenCfg& cfg);
  void ApplyPreset(int n);
  void ResetCurve();
  void OpenSeniorSetting();
  void RepairDeviceCurve(const QString& uuid);
  ZLabelUI* CreateTipLabel(const QString& text, int width, int height);
  ZButton* CreatePresetButton(const QString& name);

  ZLogFile& m_Log;
  QWidget& m_Owner;
  ZLabelUI* m_MaxLabel = nullptr;
  ZPressureTestUI* m_TestCanvas = nullptr;
  ZPressureControlUI* m_CurveControl = nullptr;
};

}  // namespace penpanel
