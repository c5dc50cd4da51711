#pragma once
// ZTabletMapping: what a tablet keeps for mapping its pen onto the screens —
// the mapped rectangles over the display and monitor lists (A, B in absolute
// units, C in pixels) with their per-application caches, the override of
// command 33, the monitor scale factors, the calibration, the pen options
// and the pressure tables. Rebuilt by ApplyDevCfg when the settings or the
// desktop change, never per sample.
//
// Threads: ApplyDevCfg and SetAppScreenMap run on the mailbox reader or the
// read worker; GetMapRects, ApplyCalibration and MapPressure on the read
// worker. m_Lock guards the published values and the caches; the display
// enumerations and settings look-ups run outside it. The pressure tables have
// their own lock (ZPenPressureMap), never taken inside m_Lock.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/display_lists.h"
#include "penhost/input/pen_pressure_map.h"
#include "penhost/input/screen_units.h"

namespace platform {
class IDisplays;
}
namespace penhost::settings {
class ZEKeyCfg;
class ZPenSettings;
}  // namespace penhost::settings

namespace penhost::input {

// How long an empty mapped screen is waited for, and how often it is asked again.
inline constexpr int64_t kEmptyMapExitSeconds = 3;
inline constexpr uint32_t kEmptyMapRetryMs = 100;
inline constexpr int kUnusableDesktopExitCode = 0;
// The mouse-speed factor is twice the configured speed, within these limits.
inline constexpr float kMouseSpeedScale = 2.0f;
inline constexpr float kMinMouseSpeedFactor = 0.1f;
inline constexpr float kMaxMouseSpeedFactor = 2.0f;

struct ZMappingDevice {
  std::string modelCode;  // customer code "_" RD code
  std::string strRDCode;
  int32_t MaxX = 0;
  int32_t MaxY = 0;
  uint32_t MaxPressure = 0;
};

// Pen options copied from the configuration by ApplyDevCfg.
struct ZPenOptions {
  int pressureOn = 1;
  int funcOpt40On = 1;
  int tiltOn = 1;
  int winInkOn = 1;
  int pressureZero = 0;
  int relativeOn = 0;
  int mouseModeOn = 0;
  int penKeysOn = 0;
  float mouseSpeed = 1.0f;  // the factor: twice the configured speed, 0.1..2.0
  int keyFuncNoticeOn = 0;
};

// Index of the four monitor scale factors.
inline constexpr int kScalePrimaryDpi = 0;
inline constexpr int kScaleMappedDpi = 1;
inline constexpr int kScaleMappedDisplay = 2;
inline constexpr int kScalePrimaryDisplay = 3;

// A consistent copy of the rectangles for one sample.
struct ZMapRects {
  ZRect rectA;  // absolute units over the display list
  ZRect rectB;  // absolute units over the monitor list
  ZRect rectC;  // pixels
  ZRect displayScreen, displayDesktop, monitorScreen, monitorDesktop;  // pixels
  bool overrideOn = false;
  ZRect overrideA, overrideB;  // absolute units (command 33)
  ZRect primaryMonitorRect;    // pixels
  float scales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

struct ZMappingHooks {
  std::function<void(std::string_view)> log;  // none: silent
  // Ends the process (default platform::ExitProcessNow). A hook that returns
  // makes the computation give up instead.
  std::function<void(int)> exitProcess;
};

class ZTabletMapping {
 public:
  // Builds the "AllApp" pressure table of every configured pen.
  ZTabletMapping(ZMappingDevice device, settings::ZEKeyCfg& cfg, settings::ZPenSettings& pen,
                 platform::IDisplays& displays, ZMappingHooks hooks = {});

  const ZMappingDevice& Device() const { return m_Device; }

  // Rebuilds everything from the settings and the desktop for `curAppPath`
  // and pen `penId`, and empties the caches. False when the desktop could not
  // be mapped onto (the process is ended).
  bool ApplyDevCfg(std::string_view curAppPath, int penId);
  // Rectangles A, B and C for `appPath` (cached per path) with the rest of
  // the last ApplyDevCfg. False only when the desktop was unusable.
  bool GetMapRects(std::string_view appPath, ZMapRects& out);
  // Command 33. When enabled, computes the two override rectangles; when not,
  // keeps them but marks them unused.
  bool SetAppScreenMap(bool enabled, float left, float right, float top, float bottom,
                       std::string_view screenName);

  void ApplyCalibration(int32_t& x, int32_t& y) const;
  uint32_t MapPressure(int penId, std::string_view appPath, uint32_t p);

  ZPenOptions Options() const;
  std::vector<std::string> AppPaths() const;
  foundation::ZMonitorInfo PrimaryMonitor() const;
  // The monitor screen rectangle in absolute units of the monitor desktop rectangle.
  ZRect GetAbsMouseRect() const;
  // The primary monitor in absolute units over all monitors ({} without a primary).
  bool GetPrimaryMonitorAbsRect(ZRect& out);

 private:
  struct Mapped {
    ZRect rect;     // absolute units
    ZRect screen;   // the target, pixels
    ZRect desktop;  // the union, pixels
  };
  struct ZScreen {
    std::string name;
    ZRect rect;
  };
  struct AppRects {
    ZRect a, b, c;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  bool CalcDisplayMapRect(std::string_view appPath, Mapped& out);
  bool CalcMonitorMapRect(std::string_view appPath, Mapped& out, ZMapRects* scales);
  bool CalcDisplayOverrideRect(const settings::ZArea& f, std::string_view screenName, ZRect& out);
  bool CalcMonitorOverrideRect(const settings::ZArea& f, std::string_view screenName, ZRect& out);
  bool MapOnto(const ZRect& target, const ZRect& desktop, std::string_view appPath, Mapped& out);
  bool OverrideOnto(const std::vector<ZScreen>& screens, const ZRect& desktop,
                    const settings::ZArea& f, std::string_view screenName, ZRect& out);
  bool WaitForMapped(bool display, Mapped& out, ZMapRects* scales);
  settings::ZArea ScreenArea(std::string_view appPath);
  bool EndProcess(std::string_view why);
  void Log(std::string_view line) const;

  const ZMappingDevice m_Device;
  settings::ZEKeyCfg& m_Cfg;
  settings::ZPenSettings& m_Pen;
  platform::IDisplays& m_Displays;
  const ZMappingHooks m_Hooks;
  ZPenPressureMap m_Pressure;

  mutable std::mutex m_Lock;  // guards everything below
  ZMapRects m_Rects;
  std::unordered_map<std::string, AppRects, StringHash, std::equal_to<>> m_AppCache;
  foundation::ZMonitorInfo m_Primary;
  ZCalibration m_Calibration;
  ZPenOptions m_Options;
  std::vector<std::string> m_AppPaths;
};

}  // namespace penhost::input
