#include "penhost/input/tablet_mapping.h"

#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "platform/core/clock.h"
#include "platform/system/process.h"

#include <algorithm>

namespace penhost::input {

namespace {

std::string LowerTrim(std::string_view s) { return foundation::ToLowerAscii(foundation::TrimBlanks(s)); }

ZRect RectOf(const foundation::ZDisplayInfo& d) {
  return {d.x, d.y, static_cast<int32_t>(int64_t{d.x} + d.width),
          static_cast<int32_t>(int64_t{d.y} + d.height)};
}

// A configured screen index outside the list means the first screen.
int ClampScreen(int n, int count) { return n >= 0 && n < count ? n : 0; }

}  // namespace

ZTabletMapping::ZTabletMapping(ZMappingDevice device, settings::ZEKeyCfg& cfg,
                               settings::ZPenSettings& pen, platform::IDisplays& displays,
                               ZMappingHooks hooks)
    : m_Device(std::move(device)),
      m_Cfg(cfg),
      m_Pen(pen),
      m_Displays(displays),
      m_Hooks(std::move(hooks)),
      m_Pressure(pen, m_Device.modelCode, m_Device.MaxPressure) {
  m_Pressure.BuildAllPenCurves({});
}

void ZTabletMapping::Log(std::string_view line) const {
  if (m_Hooks.log) m_Hooks.log(line);
}

bool ZTabletMapping::EndProcess(std::string_view why) {
  // The settings application's watchdog starts the driver again.
  if (!m_Hooks.exitProcess) platform::ExitProcessNow(kUnusableDesktopExitCode);
  m_Hooks.exitProcess(kUnusableDesktopExitCode);
  Log(why);
  return false;
}

settings::ZArea ZTabletMapping::ScreenArea(std::string_view appPath) {
  settings::ZArea area;
  m_Pen.GetScreenMapArea(m_Device.modelCode, appPath, area);
  return ValidAreaFractions(area);
}

bool ZTabletMapping::CalcDisplayMapRect(std::string_view appPath, Mapped& out) {
  const ZRect desktop = foundation::GetDisplaysBoundRect(m_Displays);
  foundation::ZDisplayList list;
  list.Refresh(m_Displays);
  const int n = m_Cfg.GetScreenNum(m_Device.modelCode);
  ZRect target = desktop;
  if (n != settings::kScreenNumAll) {
    foundation::ZDisplayInfo d;
    target = list.GetAt(ClampScreen(n, list.GetCount()), d) ? RectOf(d) : ZRect{};
  }
  return MapOnto(target, desktop, appPath, out);
}

bool ZTabletMapping::CalcMonitorMapRect(std::string_view appPath, Mapped& out, ZMapRects* extras) {
  foundation::ZMonitorList list;
  list.Refresh(m_Displays);
  const ZRect desktop = foundation::GetMonitorsBoundRect(m_Displays);
  const int n = m_Cfg.GetScreenNum(m_Device.modelCode);
  foundation::ZMonitorInfo primary;
  const bool hasPrimary = list.GetPrimary(primary);
  foundation::ZMonitorInfo mapped = primary;
  ZRect target = desktop;
  if (n != settings::kScreenNumAll) {
    mapped = foundation::ZMonitorInfo{};
    target = list.GetAt(ClampScreen(n, list.GetCount()), mapped) ? mapped.monitorRect : ZRect{};
  }
  if (extras) {
    extras->scales[kScalePrimaryDpi] = foundation::GetMonitorDpiScale(m_Displays, primary.hMonitor);
    extras->scales[kScalePrimaryDisplay] =
        foundation::GetMonitorScaleFactor(m_Displays, primary.hMonitor);
    extras->scales[kScaleMappedDpi] = foundation::GetMonitorDpiScale(m_Displays, mapped.hMonitor);
    extras->scales[kScaleMappedDisplay] =
        foundation::GetMonitorScaleFactor(m_Displays, mapped.hMonitor);
    extras->primaryMonitorRect = hasPrimary ? primary.monitorRect : ZRect{};
    std::lock_guard lock(m_Lock);
    m_Primary = hasPrimary ? primary : foundation::ZMonitorInfo{};
  }
  return MapOnto(target, desktop, appPath, out);
}

bool ZTabletMapping::MapOnto(const ZRect& target, const ZRect& desktop, std::string_view appPath,
                             Mapped& out) {
  out.screen = target;
  out.desktop = desktop;
  if (HasNoSize(desktop)) return EndProcess("desktop has no size");
  const ZRect whole = ToAbsUnits(target, desktop);
  out.rect = ApplyAreaFractions(whole, ScreenArea(appPath));
  // Fractions too narrow for this screen would leave the pen nowhere to go.
  if (IsEmptyRect(out.rect)) out.rect = whole;
  return true;
}

bool ZTabletMapping::WaitForMapped(bool display, Mapped& out, ZMapRects* extras) {
  const int64_t t0 = foundation::GetTimeStamp(foundation::kTimeStampCRuntime);
  for (;;) {
    const bool ok = display ? CalcDisplayMapRect({}, out) : CalcMonitorMapRect({}, out, extras);
    if (!ok) return false;
    if (!IsEmptyRect(out.rect)) return true;
    // Only a screen without size gets here (the fractions cannot empty it):
    // the desktop is changing, give it a moment.
    if (foundation::GetTimeStamp(foundation::kTimeStampCRuntime) - t0 >= kEmptyMapExitSeconds)
      return EndProcess("mapped screen stayed empty");
    platform::Clock().SleepMs(kEmptyMapRetryMs);
  }
}

bool ZTabletMapping::ApplyDevCfg(std::string_view curAppPath, int penId) {
  const std::string& model = m_Device.modelCode;
  Mapped a, b;
  ZMapRects extras;
  if (!WaitForMapped(true, a, nullptr) || !WaitForMapped(false, b, &extras)) return false;
  const ZRect c = ApplyAreaFractions(b.screen, ScreenArea(curAppPath));
  std::vector<std::string> appPaths = m_Cfg.GetAppPathList(model);
  m_Pressure.BuildPenCurves(penId, appPaths, true);
  std::vector<int32_t> params;
  m_Pen.GetCalibrateParam(model, params);
  const ZCalibration calibration = MakeCalibration(params, m_Device.strRDCode);

  ZPenOptions o;
  o.pressureOn = m_Pen.IsPenPressureOn(model);
  o.funcOpt40On = m_Pen.IsPenFuncOpt40On(model);
  o.tiltOn = m_Pen.IsPenTiltOn(model);
  o.winInkOn = m_Pen.IsPenWinInkOn(model);
  o.pressureZero = m_Pen.IsPenPressureZero(model);
  o.relativeOn = m_Pen.IsPenRelativeOn(model);
  o.mouseModeOn = m_Pen.IsPenMouseModeOn(model);
  o.mouseSpeed = std::clamp(m_Pen.GetMouseSpeed(model) * kMouseSpeedScale, kMinMouseSpeedFactor,
                            kMaxMouseSpeedFactor);
  o.penKeysOn = m_Pen.IsPenKeysOn(model);
  o.keyFuncNoticeOn = m_Cfg.IsKeyFuncNoticeOn(model);

  std::lock_guard lock(m_Lock);
  m_Rects.rectA = a.rect;
  m_Rects.displayScreen = a.screen;
  m_Rects.displayDesktop = a.desktop;
  m_Rects.rectB = b.rect;
  m_Rects.monitorScreen = b.screen;
  m_Rects.monitorDesktop = b.desktop;
  m_Rects.rectC = c;
  m_Rects.primaryMonitorRect = extras.primaryMonitorRect;
  std::copy(std::begin(extras.scales), std::end(extras.scales), std::begin(m_Rects.scales));
  m_AppPaths = std::move(appPaths);
  m_Calibration = calibration;
  m_Options = o;
  m_AppCache.clear();
  return true;
}

bool ZTabletMapping::GetMapRects(std::string_view appPath, ZMapRects& out) {
  {
    std::lock_guard lock(m_Lock);
    out = m_Rects;
    auto it = m_AppCache.find(appPath);
    if (it != m_AppCache.end()) {
      out.rectA = it->second.a;
      out.rectB = it->second.b;
      out.rectC = it->second.c;
      return true;
    }
  }
  // A new application: the enumerations run without the lock.
  Mapped a, b;
  if (!CalcDisplayMapRect(appPath, a) || !CalcMonitorMapRect(appPath, b, nullptr)) return false;
  const ZRect c = ApplyAreaFractions(out.monitorScreen, ScreenArea(appPath));
  std::lock_guard lock(m_Lock);
  m_AppCache.insert_or_assign(std::string(appPath), AppRects{a.rect, b.rect, c});
  out.rectA = a.rect;
  out.rectB = b.rect;
  out.rectC = c;
  return true;
}

bool ZTabletMapping::CalcDisplayOverrideRect(const settings::ZArea& f, std::string_view screenName,
                                             ZRect& out) {
  foundation::ZDisplayList list;
  list.Refresh(m_Displays);
  std::vector<ZScreen> screens;
  for (const foundation::ZDisplayInfo& d : list.Items()) screens.push_back({d.deviceName, RectOf(d)});
  return OverrideOnto(screens, foundation::GetDisplaysBoundRect(m_Displays), f, screenName, out);
}

bool ZTabletMapping::CalcMonitorOverrideRect(const settings::ZArea& f, std::string_view screenName,
                                             ZRect& out) {
  foundation::ZMonitorList list;
  list.Refresh(m_Displays);
  std::vector<ZScreen> screens;
  for (const foundation::ZMonitorInfo& m : list.Items()) screens.push_back({m.deviceName, m.monitorRect});
  return OverrideOnto(screens, foundation::GetMonitorsBoundRect(m_Displays), f, screenName, out);
}

bool ZTabletMapping::OverrideOnto(const std::vector<ZScreen>& screens, const ZRect& desktop,
                                  const settings::ZArea& f, std::string_view screenName,
                                  ZRect& out) {
  const int n = m_Cfg.GetScreenNum(m_Device.modelCode);
  ZRect target;
  if (n != settings::kScreenNumAll) {
    if (!screens.empty()) target = screens[ClampScreen(n, static_cast<int>(screens.size()))].rect;
  } else {
    const std::string wanted = LowerTrim(screenName);
    auto match = std::find_if(screens.begin(), screens.end(),
                              [&](const ZScreen& s) { return LowerTrim(s.name) == wanted; });
    if (match != screens.end()) target = match->rect;
  }
  if (HasNoSize(desktop)) return EndProcess("desktop has no size");
  if (IsEmptyRect(target)) {
    // Mapping onto nothing would pin the pen to one point.
    Log("screen map override: no screen \"" + std::string(screenName) + "\"; whole desktop used");
    target = desktop;
  }
  out = ApplyAreaFractions(ToAbsUnits(target, desktop), f);
  return true;
}

bool ZTabletMapping::SetAppScreenMap(bool enabled, float left, float right, float top,
                                     float bottom, std::string_view screenName) {
  if (!enabled) {
    std::lock_guard lock(m_Lock);
    m_Rects.overrideOn = false;
    return true;
  }
  bool bad = false;
  const settings::ZArea f = ValidAreaFractions({left, top, right, bottom}, &bad);
  if (bad) Log("screen map override: empty or inverted area; whole screen used");
  ZRect overA, overB;
  if (!CalcDisplayOverrideRect(f, screenName, overA) ||
      !CalcMonitorOverrideRect(f, screenName, overB))
    return false;
  std::lock_guard lock(m_Lock);
  m_Rects.overrideOn = true;
  m_Rects.overrideA = overA;
  m_Rects.overrideB = overB;
  return true;
}

void ZTabletMapping::ApplyCalibration(int32_t& x, int32_t& y) const {
  std::lock_guard lock(m_Lock);
  input::ApplyCalibration(m_Calibration, m_Device.MaxX, m_Device.MaxY, x, y);
}

uint32_t ZTabletMapping::MapPressure(int penId, std::string_view appPath, uint32_t p) {
  return m_Pressure.MapPressure(penId, appPath, p);
}

ZPenOptions ZTabletMapping::Options() const {
  std::lock_guard lock(m_Lock);
  return m_Options;
}

std::vector<std::string> ZTabletMapping::AppPaths() const {
  std::lock_guard lock(m_Lock);
  return m_AppPaths;
}

foundation::ZMonitorInfo ZTabletMapping::PrimaryMonitor() const {
  std::lock_guard lock(m_Lock);
  return m_Primary;
}

ZRect ZTabletMapping::GetAbsMouseRect() const {
  std::lock_guard lock(m_Lock);
  return ToAbsUnits(m_Rects.monitorScreen, m_Rects.monitorDesktop);
}

bool ZTabletMapping::GetPrimaryMonitorAbsRect(ZRect& out) {
  foundation::ZMonitorList list;
  list.Refresh(m_Displays);
  const ZRect desktop = foundation::GetMonitorsBoundRect(m_Displays);
  if (HasNoSize(desktop)) return EndProcess("monitor desktop has no size");
  foundation::ZMonitorInfo primary;
  out = list.GetPrimary(primary) ? ToAbsUnits(primary.monitorRect, desktop) : ZRect{};
  return true;
}

}  // namespace penhost::input
