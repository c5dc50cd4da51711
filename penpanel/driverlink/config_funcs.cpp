/*
 * Reads and changes the settings of the device, pen and application selected at the moment of the
 * call. A typical setter loads a whole record, changes one field, saves the record and posts the
 * change through Notify if the save worked. Some also command the device itself; brightness,
 * dormant time and rotation do so without a notification. Further down, the tablet area is fitted
 * to the screen's proportions, whole settings are imported or restored, pressure curves are
 * stored, and nine calibration taps become an affine transform.
 */
#include "penpanel/driverlink/config_funcs.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/path_util.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/driverlink/current_app.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/device_section_file.h"
#include "penpanel/driverlink/vk_list_store.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace penpanel {
namespace {

// Asked anew for each load and save, so a change of selection between the two would send a record
// to another model's settings.
QString Model() { return GetCurrentModelCode(); }
const QString& App() { return GetCurrentAppPathRef(); }

// Notify: one "UIConfigChanged" for a burst of saves, only after a save that worked.
bool Notify(bool saved) {
  if (saved) PostUIConfigChanged(true);
  return saved;
}

// Loads the record through load, changes one option and passes the record to save. The caller's
// rec is a result: it ends up holding the record that was handed to save, also when saving failed.
template <typename Rec, typename Load, typename Save>
bool SwitchBit(bool on, Rec& rec, int index, Load load, Save save) {
  load(rec);
  rec.SetOpt(index, on);
  return save(rec);
}

bool SwitchTab(bool on, TabFuncCfg& rec, int index) {
  // The lambda fixes the notify argument to true, since SwitchBit calls save with the record
  // alone.
  return SwitchBit(on, rec, index, LoadTabFuncCfg, [](const TabFuncCfg& r) { return SaveTabFuncCfg(r, true); });
}

bool SwitchPen(bool on, PenCfg& rec, int index) { return SwitchBit(on, rec, index, LoadPenCfg, SavePenCfg); }

// Express keys or dials switched: without a dial record of another type, the Windows wheel goes off.
void DialCheck(const TabFuncCfg& rec) {
  sMuxKeyCfg dial;
  // Preset before the look-up, because the test below reads the type whether or not a record was
  // found for index 0.
  dial.MKeyType = kMKeyTypeDial;
  rec.GetDialCfgByIndex(0, dial);
  if (dial.MKeyType == kMKeyTypeDial) EnableDeviceOption(kOptionWindowsWheel, false);
}

// Keeps the curve scale above zero for a device that reports no maximum pressure.
uint32_t PressureOf(int32_t maxP) { return static_cast<uint32_t>(maxP < 1 ? kPressureFallback : maxP); }

// Stores three control points given as fractions of the maximum pressure p, cutting off the
// decimals. The pen record is loaded first so that its other settings stay as they are.
bool SaveCurve(double p, double kx[3], double ky[3]) {
  PenCfg cfg;
  LoadPenCfg(cfg);
  int32_t* xs[] = {&cfg.Ctr0X, &cfg.Ctr1X, &cfg.Ctr2X};
  int32_t* ys[] = {&cfg.Ctr0Y, &cfg.Ctr1Y, &cfg.Ctr2Y};
  for (int i = 0; i < 3; ++i) {
    *xs[i] = static_cast<int32_t>(std::trunc(p * kx[i]));
    *ys[i] = static_cast<int32_t>(std::trunc(p * ky[i]));
  }
  return SavePenCfg(cfg);
}

}  // namespace

bool LoadTabFuncCfg(TabFuncCfg& out) { return LoadTabFuncCfgOf(Model(), App(), out); }
bool LoadTabFuncCfgForApp(TabFuncCfg& out, const QString& app) { return LoadTabFuncCfgOf(Model(), app, out); }

bool SaveTabFuncCfg(const TabFuncCfg& rec, bool notify) {
  const bool saved = SaveTabFuncCfgOf(Model(), App(), rec);
  // Without notify the result is the same, but no change is posted.
  return notify ? Notify(saved) : saved;
}

bool LoadPenCfg(PenCfg& out) { return LoadPenCfgOf(Model(), GetCurrentPenId(), App(), out); }
bool SavePenCfg(const PenCfg& rec) { return Notify(SavePenCfgOf(Model(), GetCurrentPenId(), App(), rec)); }

bool LoadScreenMapCfg(ScreenMapCfg& out) {
  // A failed load returns before the edges are clamped, so out is usable only after true.
  if (!LoadScreenMapCfgOf(Model(), App(), out)) return false;
  // All four edges are kept within the tablet.
  out.Left = std::clamp(out.Left, 0.0f, 1.0f);
  out.Top = std::clamp(out.Top, 0.0f, 1.0f);
  out.Right = std::clamp(out.Right, 0.0f, 1.0f);
  out.Bottom = std::clamp(out.Bottom, 0.0f, 1.0f);
  return true;
}

bool SaveScreenMapCfg(const ScreenMapCfg& rec) { return Notify(SaveScreenMapCfgOf(Model(), App(), rec)); }

bool GetTabletLayout(TabletLayout& out) {
  QString model = Model();
  return GetTabletLayoutRec(model, out);
}

bool GetTabletLayoutForPen(TabletLayout& out) {
  // The layout for the current pen id comes first; the pen type of the current device is the
  // fallback.
  if (GetTabletLayoutRecForPen(GetCurrentPenId(), out)) return true;
  QString pen = CurrentDevice().penType;
  return GetTabletLayoutRec(pen, out);
}

bool EnableExpressKeys(bool on, TabFuncCfg& rec) {
  // The switch comes before DialCheck, which reads the dial settings from the record that
  // SwitchTab has just loaded into rec.
  const bool saved = SwitchTab(on, rec, 0);
  DialCheck(rec);
  return saved;
}
bool EnableSoftKeys(bool on, TabFuncCfg& rec) { return SwitchTab(on, rec, 1); }
bool EnableDialKeys(bool on, TabFuncCfg& rec) {
  const bool saved = SwitchTab(on, rec, 2);
  DialCheck(rec);
  return saved;
}
bool EnableMultimediaKeys(bool on, TabFuncCfg& rec) {
  const bool saved = SwitchTab(on, rec, 3);
  // The device option follows the bit as it stands in the record, and is sent even when the save
  // failed.
  EnableDeviceOption(kOptionMultimedia, rec.GetOpt(3) != 0);
  return saved;
}
bool EnableTouchMonitor(bool on, TabFuncCfg& rec) {
  const bool saved = SwitchTab(on, rec, 5);
  EnableDeviceOption(kOptionTouchMonitor, rec.GetOpt(5) != 0);
  return saved;
}
bool EnableHoverSwitch(bool on, TabFuncCfg& rec) { return SwitchTab(on, rec, 6); }
bool EnablePressKeyView(bool on, TabFuncCfg& rec) { return SwitchTab(on, rec, 7); }
bool EnableAmbientLighting(bool on, TabFuncCfg& rec) { return SwitchTab(on, rec, 8); }
// The pen switches work on the current pen's record, and their option numbers are separate from
// those of the tablet record: 0 is the express keys there and the dip angle here.
bool EnableDipAngle(bool on, PenCfg& rec) { return SwitchPen(on, rec, 0); }
bool EnablePressure(bool on, PenCfg& rec) { return SwitchPen(on, rec, 1); }
bool EnableWinInk(bool on, PenCfg& rec) { return SwitchPen(on, rec, 2); }
bool EnableMouseMode(bool on, PenCfg& rec) { return SwitchPen(on, rec, 3); }
bool EnableGameMode(bool on, PenCfg& rec) { return SwitchPen(on, rec, 4); }
bool EnablePenPressure(bool on, PenCfg& rec) { return SwitchPen(on, rec, 6); }
bool EnablePenKeyTouch(bool on, PenCfg& rec) { return SwitchPen(on, rec, 7); }

bool SetMouseSpeed(float value, PenCfg& rec) {
  LoadPenCfg(rec);
  rec.MouseSpeed = value;
  return SavePenCfg(rec);
}

bool SetMaxPressSensitivity(int value, PenCfg& rec) {
  LoadPenCfg(rec);
  rec.MaxPressSensitivity = value;
  return SavePenCfg(rec);
}

// The device gets the value that was stored (clamped), not the one asked for.
bool SetBrightnessCfg(int level) {
  TabFuncCfg rec;
  LoadTabFuncCfg(rec);
  rec.SetBrightness(level);
  // With false no change is posted; the device command after it is sent whether or not the save
  // worked.
  const bool saved = SaveTabFuncCfg(rec, false);
  SetDeviceBrightness(rec.Brightness);
  return saved;
}

bool SetDormantTimeCfg(int time) {
  TabFuncCfg rec;
  LoadTabFuncCfg(rec);
  rec.SetDormantTime(time);
  const bool saved = SaveTabFuncCfg(rec, false);
  SetDeviceDormantTime(time);
  return saved;
}

bool SetRotateDegreeCfg(int degree) {
  TabFuncCfg rec;
  LoadTabFuncCfg(rec);
  rec.SetRotateDegree(degree);
  const bool saved = SaveTabFuncCfg(rec, false);
  SetDeviceRotateDegree(GetCurrentUuid(), degree);
  return saved;
}

bool GetExpressKeyFunc(const QString& name, sKeyFunc& out) {
  TabFuncCfg rec;
  LoadTabFuncCfg(rec);
  return rec.GetKeyFuncByName(name, out);
}

bool SetExpressKeyFunc(const QString& name, const sKeyFunc& func) {
  TabFuncCfg rec;
  // Loaded first because the save takes a whole record, in which the other keys must keep their
  // functions.
  LoadTabFuncCfg(rec);
  rec.SetKeyFuncByName(name, func);
  return SaveTabFuncCfg(rec, true);
}

bool GetDialCfg(int index, sMuxKeyCfg& out) {
  TabFuncCfg rec;
  LoadTabFuncCfg(rec);
  return rec.GetDialCfg(MKeyName(index), out);
}

bool SetDialCfg(int index, const sMuxKeyCfg& dial) {
  TabFuncCfg rec;
  LoadTabFuncCfg(rec);
  rec.SetDialCfg(MKeyName(index), dial);
  return SaveTabFuncCfg(rec, true);
}

bool GetAppDialCfg(const QString& app, int index, sMuxKeyCfg& out) {
  TabFuncCfg rec;
  // FindAppPathOf gives the file name of a listed path and an empty text for an unlisted one, so
  // an unknown application is loaded with the empty path.
  LoadTabFuncCfgForApp(rec, FindAppPathOf(Model(), app));
  return rec.GetDialCfg(MKeyName(index), out);
}

void ReadPenKeyFunc(const QString& name, sKeyFunc& out) {
  PenCfg rec;
  LoadPenCfg(rec);
  rec.GetKeyFunc(name, out);
}

bool SetPenKeyFunc(const QString& name, const sKeyFunc& func) {
  PenCfg rec;
  LoadPenCfg(rec);
  rec.SetKeyFunc(name, func);
  return SavePenCfg(rec);
}

int GetKeyGroupIndex() { return GetKeyGroupIndexOf(Model()); }

void SetKeyGroupIndex(int index) {
  SetKeyGroupIndexOf(Model(), index);
  PostUIConfigChanged(true);
}

QString GetKeyGroupName(const QString& app, int group) { return GetKeyGroupNameOf(Model(), app, group); }
void SetKeyGroupName(const QString& app, int group, const QString& name) { SetKeyGroupNameOf(Model(), app, group, name); }

bool ResetScreenMapArea(ScreenMapCfg& rec) {
  LoadScreenMapCfg(rec);
  rec.AreaModel = kAreaWhole;
  rec.Left = 0;
  rec.Right = 1;
  rec.Top = 0;
  rec.Bottom = 1;
  return SaveScreenMapCfg(rec);
}

bool SetScreenMapCustom(ScreenMapCfg& rec) {
  LoadScreenMapCfg(rec);
  rec.AreaModel = kAreaCustom;
  return SaveScreenMapCfg(rec);
}

bool SetScreenMapProportional(ScreenMapCfg& rec) {
  LoadScreenMapCfg(rec);
  // Needs the loaded record, since the fit uses its screen number, screen area and rotation. It
  // sets only the four tablet edges.
  FitTabletAreaToScreen(rec);
  rec.AreaModel = kAreaProportional;
  return SaveScreenMapCfg(rec);
}

bool SetScreenMapRotate(int angle, ScreenMapCfg& rec) {
  LoadScreenMapCfg(rec);
  rec.RotateAngle = angle;
  // A quarter turn swaps the tablet's sides, so a proportional area must be worked out again; the
  // other area models keep their edges.
  if (rec.AreaModel == kAreaProportional) FitTabletAreaToScreen(rec);
  return SaveScreenMapCfg(rec);
}

bool SetScreenMapScreen(int screen, ScreenMapCfg& rec) {
  LoadScreenMapCfg(rec);
  rec.ScreenNum = screen;
  // Runs after the screen number is set and before the save, so the record saved holds the new
  // screen together with its area.
  ReadScreenAreaOf(Model(), App(), rec, screen);
  return SaveScreenMapCfg(rec);
}

// Chooses the largest centred part of the tablet with the proportions of the mapped screen area.
// One pair of edges spans the full side, 0 to 1, and the other pair is narrowed evenly from both
// ends. A 1920 x 1080 screen (1.778) on a 50000 x 37500 tablet (1.333) keeps 0.75 of the height:
// Top 0.125, Bottom 0.875.
void FitTabletAreaToScreen(ScreenMapCfg& m, int screenWidth, int screenHeight, int maxX, int maxY) {
  const double w = screenWidth;
  const double h = screenHeight == 0 ? 1000 : screenHeight;
  double dy = m.ScreenMapAreaBottom - m.ScreenMapAreaTop;
  // An empty or inverted area counts as full height, which also keeps the division below from
  // failing.
  if (dy < 0.00001) dy = 1;
  // Width to height of the mapped area; the edges are fractions of the screen, so they are scaled
  // by its size.
  const double s = (m.ScreenMapAreaRight - m.ScreenMapAreaLeft) * w / (dy * h);
  const bool turned = m.RotateAngle == 90 || m.RotateAngle == 270;
  const double x = maxX, y = maxY;
  // The tablet's proportions as the user sees it: turned by 90 or 270 degrees its height becomes
  // its width. A zero side gives 0, which the calls to set below treat as no narrowing.
  const double t = turned ? (x == 0 ? 0 : y / x) : (y == 0 ? 0 : x / y);
  // Narrow the tablet's long side across (0/180) or along (90/270) its edges.
  const auto set = [&](double k, bool across) {
    // Half of the unused part goes to each end: k = 0.75 leaves 0.125 free on both sides.
    const float lo = static_cast<float>((1 - k) / 2), hi = static_cast<float>((1 + k) / 2);
    if (across) {
      m.Left = 0, m.Right = 1, m.Top = lo, m.Bottom = hi;
    } else {
      m.Left = lo, m.Right = hi, m.Top = 0, m.Bottom = 1;
    }
  };
  // A screen area wider than the tablet costs tablet height, a narrower one costs width. When
  // turned, the seen height runs along the Left and Right edges, hence the opposite flag: the
  // tablet above at 90 degrees has t = 0.75 and k = 0.42, giving Left 0.289 and Right 0.711.
  if (s > t)
    set(s == 0 ? 1 : t / s, !turned);
  else
    set(t == 0 ? 1 : s / t, turned);
}

void FitTabletAreaToScreen(ScreenMapCfg& m) {
  int w = 0, h = 0;
  const int count = GetDisplayCount();
  // Tested before the range check, so that the number for the whole desktop is not mistaken for a
  // missing screen.
  if (m.ScreenNum == kScreenNumDesktop) {
    const ScreenRect r = GetVirtualScreenRect();
    w = r.right - r.left;
    h = r.bottom - r.top;
  } else if (m.ScreenNum >= count || m.ScreenNum < 0) {
    ScreenInfo primary;
    GetPrimaryScreenInfo(primary);
    w = primary.size.right - primary.size.left;
    h = primary.size.bottom - primary.size.top;
  } else {
    DisplayInfo d;
    GetDisplayInfo(m.ScreenNum, d);
    w = d.width;
    h = d.height;
  }
  const DeviceInfo dev = CurrentDevice();
  FitTabletAreaToScreen(m, w, h, dev.maxX, dev.maxY);
}

QRect GetMappedScreenRect() {
  ScreenMapCfg m;
  LoadScreenMapCfg(m);
  const int count = GetDisplayCount();
  // An out-of-range number, such as that of an unplugged screen, means the first display.
  const int index = m.ScreenNum < 0 || m.ScreenNum >= count ? 0 : m.ScreenNum;
  DisplayInfo d;
  if (!GetDisplayInfo(index, d)) return {};
  QRect r(d.x, d.y, d.width, d.height);
  // QGuiApplication::screens needs a GUI application; without one the rectangle from the display
  // list is used.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    for (QScreen* s : QGuiApplication::screens()) {
      // Qt gives geometry in device-independent pixels, which can differ in size from the
      // display's own figures on a scaled screen. The top-left corner tells which screen is the
      // same one.
      if (s->geometry().topLeft() == r.topLeft()) r = s->geometry();
    }
  }
  return QRect(QPoint(r.left(), r.top()), QPoint(r.left() + r.width(), r.top() + r.height()));
}

QScreen* GetMappedQScreen() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  ScreenMapCfg m;
  LoadScreenMapCfg(m);
  // Taken in display order, because ScreenNum is an index into that order and Qt's own list may be
  // sorted differently.
  const std::vector<QScreen*> screens = GetScreensInDisplayOrder();
  if (screens.empty()) return nullptr;
  const size_t index = m.ScreenNum < 0 || static_cast<size_t>(m.ScreenNum) >= screens.size() ? 0 : m.ScreenNum;
  return screens[index];
}

bool ReloadEKeySetting() { return Notify(LoadEKeySetting()); }

bool ExportDeviceKeyCfg(const QString& path) { return ExportDeviceSection(Model(), path); }

bool ImportDeviceKeyCfg(const QString& path, QStringList* programs) {
  const ImportResult r = ImportDeviceSection(Model(), path);
  if (!r.ok) return false;
  // Handed over before the saves, so the caller has the programs even when the function then
  // returns false.
  if (programs) *programs = r.programs;
  const bool saved = SaveEKeySetting();
  // The imported keyboards are written too, or they would be gone at the next start.
  SaveVKeyBoardFile();
  // Back to the empty path, since the application selected before may not exist in the imported
  // section.
  SetCurrentAppPath(QString());
  Notify(saved);
  PostCmdMsg(QLatin1String(msg::VKeyboardChanged), CmdMsgParam{}, true);
  return saved;
}

bool RestoreDefaultEKeySetting() {
  OpenDataPack();
  const QByteArray bytes = TheDataPack().ReadFile(QLatin1String(kEKeySettingFile));
  // Both conditions are checked before anything is written, so a missing pack file or directory
  // leaves the present settings file alone.
  if (bytes.isEmpty() || !CreateDirRecursive(GetDataDir())) return false;
  GetEKeySettingLock();
  if (!SaveBytesToFile(bytes.constData(), bytes.size(), EKeySettingDataPath())) return false;
  // The new file is read back into memory at once; otherwise the old settings would stay in use
  // and the next save would write them over the defaults.
  Notify(LoadEKeySetting());
  return true;
}

bool RestoreDeviceDefaults() {
  Json::Value section;
  if (!GetDefaultDeviceSection(Model(), section)) return false;
  // The default keyboards are read first: the restore is whole or not done, and reported as it went.
  const QByteArray vk = TheDataPack().ReadFile(QLatin1String(kVKeyBoardFile));
  Json::Value doc;
  if (vk.isEmpty() || !ParseJsonText(vk, doc, kJsonUtf8) || !doc.isObject()) return false;
  // From here on the settings in memory are changed; each return before this leaves them as they
  // were.
  if (!SetDeviceSection(Model(), section)) return false;
  const bool saved = SaveEKeySetting();
  SetCurrentAppPath(QString());
  Notify(saved);
  SetVKeyBoardList(Model(), foundation::json::Member(doc, Model().toStdString()));
  const bool keyboardsSaved = SaveVKeyBoardFile();
  PostCmdMsg(QLatin1String(msg::VKeyboardChanged), CmdMsgParam{}, true);
  // True only if both files were written, although the changes in memory and the posts have been
  // made either way.
  return saved && keyboardsSaved;
}

bool ResetPressureCurve() {
  const double p = PressureOf(CurrentDevice().maxP);
  // With a maximum pressure of 8191 the stored points are 245, 3276 and 5733 on both axes, which
  // puts them on the diagonal.
  double kx[3] = {0.03, 0.4, 0.7};
  double ky[3] = {0.03, 0.4, 0.7};
  return SaveCurve(p, kx, ky);
}

// The same maximum-pressure rule as the reset (a device without one counts 8191).
bool SetPressureCurve(int width, int height, int x0, int y0, int x1, int y1, int x2, int y2) {
  if (width <= 0 || height <= 0) return false;
  const double p = PressureOf(CurrentDevice().maxP);
  // Converted to double before dividing, as integer division would turn each point inside the view
  // into 0. At width 200, x = 50 becomes 0.25, stored as 2047 for a maximum of 8191.
  double kx[3] = {double(x0) / width, double(x1) / width, double(x2) / width};
  double ky[3] = {double(y0) / height, double(y1) / height, double(y2) / height};
  return SaveCurve(p, kx, ky);
}

bool StoreCalibration(const std::vector<CalibrationPoint>& points) {
  ScreenMapCfg m;
  // Loaded for the rotation, which decides which tap belongs to which target.
  LoadScreenMapCfg(m);
  const DeviceInfo dev = CurrentDevice();
  const std::vector<int32_t> result = ComputeCalibration(dev.maxX, dev.maxY, m.RotateAngle, points);
  // An empty result means that the taps could not be used; the stored calibration then stays as it
  // was.
  if (result.empty()) return false;
  return Notify(SetCalibrationOf(Model(), result));
}

// Finds the affine transform that takes the tapped positions closest to their nine targets, by
// least squares: x' = a*x + b*y + c and y' = d*x + e*y + f. Returns a to f as scaled integers
// followed by the scale itself, seven numbers in all, or nothing if the taps cannot be used.
std::vector<int32_t> ComputeCalibration(int w, int h, int rotation, const std::vector<CalibrationPoint>& points) {
  // One row per quarter turn: entry i is the tap that belongs to target i, counted row by row on
  // the tablet. At 90 degrees the first target takes tap 2, at 180 degrees tap 8.
  static const int kOrder[4][9] = {{0, 1, 2, 3, 4, 5, 6, 7, 8},
                                   {2, 5, 8, 1, 4, 7, 0, 3, 6},
                                   {8, 7, 6, 5, 4, 3, 2, 1, 0},
                                   {6, 3, 0, 7, 4, 1, 8, 5, 2}};
  // The loops read nine taps and rotation / 90 picks the table row, so both must be checked before
  // either is used.
  if (points.size() < 9 || (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)) return {};
  const int* order = kOrder[rotation / 90];
  // Target columns, mirrored about the middle: a width of 1200 gives 100, 600 and 1100. The
  // product is taken in 64 bits so that a large width cannot overflow.
  const int64_t tx[3] = {w / 12, w / 2, (11 * int64_t(w)) / 12};
  const int64_t ty[3] = {static_cast<int64_t>(h / 7.199999999999999), h / 2,
                         static_cast<int64_t>(h * 6.199999999999999 / 7.199999999999999)};
  // Centred sums: the normal equations of the affine fit, solved stably.
  double mx = 0, my = 0, mtx = 0, mty = 0;
  for (int i = 0; i < 9; ++i) {
    mx += double(points[order[i]].x) / 9;
    my += double(points[order[i]].y) / 9;
    // i % 3 is the target's column and i / 3 its row, so i = 5 means the right column of the
    // middle row.
    mtx += double(tx[i % 3]) / 9;
    mty += double(ty[i / 3]) / 9;
  }
  double sxx = 0, sxy = 0, syy = 0, sxt = 0, syt = 0, sxu = 0, syu = 0;
  for (int i = 0; i < 9; ++i) {
    // Subtracting the means first removes the constant terms c and f from the equations, leaving a
    // two-by-two system for each output axis.
    const double X = double(points[order[i]].x) - mx, Y = double(points[order[i]].y) - my;
    const double T = double(tx[i % 3]) - mtx, U = double(ty[i / 3]) - mty;
    sxx += X * X, sxy += X * Y, syy += Y * Y, sxt += X * T, syt += Y * T, sxu += X * U, syu += Y * U;
  }
  // Zero when all the taps lie on one line; the limit below is relative to sxx * syy, so it does
  // not depend on the tablet's resolution.
  const double det = sxx * syy - sxy * sxy;
  // Collinear or repeated taps: no plane to fit (1 - r² of the taps is tiny).
  if (!(sxx > 0 && syy > 0) || det <= 1e-6 * sxx * syy) return {};
  // Cramer's rule with the shared determinant: a and b give the horizontal result, d and e the
  // vertical one.
  const double a = (sxt * syy - syt * sxy) / det, b = (syt * sxx - sxt * sxy) / det;
  const double d = (sxu * syy - syu * sxy) / det, e = (syu * sxx - sxu * sxy) / det;
  // The offsets follow from the means, because a least-squares fit passes through the centre of
  // the points.
  const double c = mtx - a * mx - b * my, f = mty - d * mx - e * my;
  std::vector<int32_t> out;
  for (double v : {a, b, c, d, e, f}) {
    const double scaled = std::round(v * kCalibrationOne);
    // Tested before the cast, since converting a non-finite or too large double to int32_t is
    // undefined. One unusable coefficient discards the whole result.
    if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<int32_t>::max()) return {};
    out.push_back(static_cast<int32_t>(scaled));
  }
  // The scale goes along as the last element. Taps exactly on their targets at rotation 0 would
  // give a and e equal to it and b, c, d and f equal to 0.
  out.push_back(kCalibrationOne);
  return out;
}

}  // namespace penpanel
