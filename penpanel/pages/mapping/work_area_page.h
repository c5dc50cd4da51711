#pragma once
// The work-area tab of the device page: which screen receives the pen, which
// part of it, which part of the tablet and at which rotation. Every choice is
// stored through the driver link's screen-mapping functions; the page then
// shows the stored record again. It also announces desktop changes.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/driverlink/screen_map.h"
#include "penpanel/widgets/desktop.h"

#include <QWidget>

class QKeyEvent;

namespace penpanel {

class ZCombUI;
class ZEditUI;
class ZHBoxUI;
class ZLogFile;
class ZOptionUI;
class ZScreenMappingUI;

class ZWorkAreaPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `desktop` pictures the displays in the preview; `owner` (the application's
  // main window) hosts the area model's drop-down.
  ZWorkAreaPage(IDesktop& desktop, ZLogFile& log, QWidget& owner, QWidget* parent = nullptr);
  ~ZWorkAreaPage() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  ZScreenMappingUI* GetMappingUI() const { return m_MappingUI; }

 public slots:
  void OnSelectChanged(ZOptionUI* option);
  void OnItemSelected(ZCombUI* combo, int index);
  void OnScreenResized(int screen);
  void OnScreenCountChanged(int count);
  void OnLogicalDotsPerInchChanged(double dpi);

 private:
  void BuildLayout();
  ZHBoxUI* TopBar();
  ZHBoxUI* BottomBar();
  ZCombUI* AreaModelComb();
  ZHBoxUI* AreaEdits();
  ZHBoxUI* RotateOptions();
  void ReloadMapping();
  void ApplyConfigToUI(const ScreenMapCfg& rec);
  void FillAreaEdits(const ScreenMapCfg& rec, bool fromPreview);
  void SetAllScreens(bool checked);
  void SelectScreen(int index);
  void SwitchToNextScreen();
  void OnTabletMapAreaChanged(const Json::Value& payload);
  void CommitAreaEdits();
  bool FilterAreaKey(QObject* watched, QKeyEvent* e);
  void ConnectScreenDpi();
  void AddAreaEdit(ZHBoxUI* box, const char* icon, const char* name);

  IDesktop& m_Desktop;
  ZLogFile& m_Log;
  QWidget& m_Owner;
  ZScreenMappingUI* m_MappingUI = nullptr;
  ZCombUI* m_AreaModelComb = nullptr;
  ScreenMapCfg m_Cfg;
};

}  // namespace penpanel
