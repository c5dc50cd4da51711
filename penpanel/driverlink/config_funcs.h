#pragma once
// The configuration functions of the current device: each applies the
// current model, application and pen to a store operation, saves
// EKeySetting.dt and tells Penpanel and Penhost ("UIConfigChanged", which
// the proxy turns into one command 4 for a burst of saves). A save that
// fails posts nothing and reports false. GUI thread only.

#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/driverlink/screen_map.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class QScreen;

namespace penpanel {

struct TabletLayout;

inline constexpr int kPressureFallback = 8191;

struct CalibrationPoint {
  int64_t x = 0;
  int64_t y = 0;
};

bool LoadTabFuncCfg(TabFuncCfg& out);
bool LoadTabFuncCfgForApp(TabFuncCfg& out, const QString& app);
bool SaveTabFuncCfg(const TabFuncCfg& rec, bool notify);
bool LoadPenCfg(PenCfg& out);
bool SavePenCfg(const PenCfg& rec);
bool LoadScreenMapCfg(ScreenMapCfg& out);
bool SaveScreenMapCfg(const ScreenMapCfg& rec);
bool GetTabletLayout(TabletLayout& out);
bool GetTabletLayoutForPen(TabletLayout& out);

bool EnableExpressKeys(bool on, TabFuncCfg& rec);
bool EnableSoftKeys(bool on, TabFuncCfg& rec);
bool EnableDialKeys(bool on, TabFuncCfg& rec);
bool EnableMultimediaKeys(bool on, TabFuncCfg& rec);
bool EnableTouchMonitor(bool on, TabFuncCfg& rec);
bool EnableHoverSwitch(bool on, TabFuncCfg& rec);
bool EnablePressKeyView(bool on, TabFuncCfg& rec);
bool EnableAmbientLighting(bool on, TabFuncCfg& rec);
bool EnableDipAngle(bool on, PenCfg& rec);
bool EnablePressure(bool on, PenCfg& rec);
bool EnableWinInk(bool on, PenCfg& rec);
bool EnableMouseMode(bool on, PenCfg& rec);
bool EnableGameMode(bool on, PenCfg& rec);
bool EnablePenPressure(bool on, PenCfg& rec);
bool EnablePenKeyTouch(bool on, PenCfg& rec);

bool SetMouseSpeed(float value, PenCfg& rec);
bool SetMaxPressSensitivity(int value, PenCfg& rec);
bool SetBrightnessCfg(int level);
bool SetDormantTimeCfg(int time);
bool SetRotateDegreeCfg(int degree);

bool GetExpressKeyFunc(const QString& name, sKeyFunc& out);
bool SetExpressKeyFunc(const QString& name, const sKeyFunc& rec);
bool GetDialCfg(int index, sMuxKeyCfg& out);
bool SetDialCfg(int index, const sMuxKeyCfg& rec);
bool GetAppDialCfg(const QString& app, int index, sMuxKeyCfg& out);
void ReadPenKeyFunc(const QString& name, sKeyFunc& out);
bool SetPenKeyFunc(const QString& name, const sKeyFunc& rec);

int GetKeyGroupIndex();
void SetKeyGroupIndex(int index);
QString GetKeyGroupName(const QString& app, int group);
void SetKeyGroupName(const QString& app, int group, const QString& name);

bool ResetScreenMapArea(ScreenMapCfg& rec);
bool SetScreenMapCustom(ScreenMapCfg& rec);
bool SetScreenMapProportional(ScreenMapCfg& rec);
bool SetScreenMapRotate(int angle, ScreenMapCfg& rec);
bool SetScreenMapScreen(int screen, ScreenMapCfg& rec);
// The area fitted to the screen's proportions for a tablet of maxX x maxY.
void FitTabletAreaToScreen(ScreenMapCfg& m, int screenWidth, int screenHeight, int maxX, int maxY);
void FitTabletAreaToScreen(ScreenMapCfg& m);
QRect GetMappedScreenRect();
QScreen* GetMappedQScreen();

bool ReloadEKeySetting();
bool ExportDeviceKeyCfg(const QString& path);
// On success `programs` lists what the imported functions would run.
bool ImportDeviceKeyCfg(const QString& path, QStringList* programs = nullptr);
bool RestoreDefaultEKeySetting();
bool RestoreDeviceDefaults();

bool ResetPressureCurve();
bool SetPressureCurve(int width, int height, int x0, int y0, int x1, int y1, int x2, int y2);
bool StoreCalibration(const std::vector<CalibrationPoint>& points);
// Seven values (a..f x 65536, then 65536); empty when the points cannot give a sound fit.
std::vector<int32_t> ComputeCalibration(int w, int h, int rotation, const std::vector<CalibrationPoint>& points);

}  // namespace penpanel
