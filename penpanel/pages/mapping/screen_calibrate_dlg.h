#pragma once
// The pen-display calibration: covers the mapped screen, shows nine targets
// one after the other and collects the raw tablet position of each tap
// ("CalibrateData" while the driver is in calibration mode); with nine the
// driver link computes and stores the correction. One instance per process.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/driverlink/config_funcs.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <vector>

class QPainter;

namespace penpanel {

class ZButton;
class ZCanvasUI;
class ZLabelUI;
class ZLogFile;

class ZScreenCalibrateDlg : public QDialog, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The single dialog, created on the first call; it writes to `log`.
  static ZScreenCalibrateDlg* GetInstance(ZLogFile& log);
  // The instance if one exists.
  static ZScreenCalibrateDlg* Existing();
  // Deletes the instance when there is one.
  static void DeleteInstance();
  ~ZScreenCalibrateDlg() override;

  // The covered screen in desktop pixels (right and bottom on its last
  // pixel); `mode` is not used.
  void StartCalibrate(int mode, int left, int top, int right, int bottom, const QString& uuid);
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  const std::vector<QPoint>& GetTargets() const { return m_Targets; }
  int GetNextIndex() const { return m_NextIndex; }

 public slots:
  void HideDlg();
  void OnClicked(ZButton* button);

 private:
  explicit ZScreenCalibrateDlg(ZLogFile& log);
  void BuildControls();
  void RelayoutTargets();
  void PaintTargets(QPainter* painter);
  void AddCalibrationPoint(int32_t x, int32_t y);
  void ResetPoints();

  ZLogFile& m_Log;
  ZLabelUI* m_Hint = nullptr;
  ZButton* m_Close = nullptr;
  ZButton* m_Default = nullptr;
  ZButton* m_Restart = nullptr;
  ZCanvasUI* m_Canvas = nullptr;
  std::vector<CalibrationPoint> m_Points;
  std::vector<QPoint> m_Targets;
  int m_Left = 0, m_Top = 0, m_Right = 399, m_Bottom = 149;
  int m_NextIndex = 0;
  QString m_Uuid;
  bool m_LaidOut = false;
};

}  // namespace penpanel
