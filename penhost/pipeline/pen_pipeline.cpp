#include "penhost/pipeline/pen_pipeline.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "foundation/text_convert.h"
#include "penhost/keys/key_func_bits.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/keys/mouse_hold_bits.h"
#include "penhost/output/pen_desktop.h"
#include "penhost/output/pen_output.h"
#include "penhost/settings/path_text.h"
#include "platform/core/clock.h"
#include "platform/inject/input_events.h"

namespace penhost::pipeline {

namespace {

constexpr float kSketchbookBase = 16.0f;
constexpr float kSketchbookOffset = 0.0625f;
constexpr float kSketchbookDivisor = 17.0f;
constexpr std::string_view kSketchbook = "sketchbook";
constexpr std::string_view kPhotoshop = "photoshop";
constexpr std::string_view kFireAlpacaSteam = "firealpacasteam";
constexpr std::string_view kFireAlpaca = "firealpaca";

// The painting applications, lower-cased and without spaces.
constexpr std::array<std::string_view, 14> kPaintApps = {
    "photoshop", "krita",  "corelpainter",     "affinity",   "paintbrush", "sketchbook", "affinityphoto",
    "affinitydesigner", "sai", "medibang", "paintstorm", "firealpaca", "rebelle", "clipstudio"};

void ToSlashes(std::string& s) { std::replace(s.begin(), s.end(), '\\', '/'); }

}  // namespace

void LowerFileTitle(std::string_view path, std::string& out) {
  out.assign(settings::FileTitleView(path));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsPaintAppTitle(std::string_view spacelessTitle) {
  return std::any_of(kPaintApps.begin(), kPaintApps.end(),
                     [&](std::string_view app) { return spacelessTitle.find(app) != std::string_view::npos; });
}

uint32_t SketchbookPressure(uint32_t p, uint32_t maxP) {
  if (maxP == 0) return p;
  const float m = static_cast<float>(maxP);
  const float v = m * std::log(kSketchbookBase * (static_cast<float>(p) / m + kSketchbookOffset)) /
                  std::log(kSketchbookDivisor);
  return v <= 0.0f ? 0u : static_cast<uint32_t>(v);
}

ZPenPipeline::ZPenPipeline(ZPipelineSeams seams) : m_Seams(std::move(seams)) {}

uint64_t ZPenPipeline::Now() const { return platform::Clock().TickMs(); }

void ZPenPipeline::ReleaseSpace() {
  m_Seams.desktop.PressKeyCombo(platform::VK_SPACE, kModNone, keys::kKindRelease);
  m_bSpaceHeld.store(false);
}

void ZPenPipeline::HandlePenData(IPenTablet& tablet, input::ZPenPacket& s) {
  const uint32_t raw = s.pressure;
  if (!Prepare(tablet, s)) return;
  const uint64_t now = Now();
  if (TakeOverBySpecialModes(tablet, s, now)) return;
  NoteProximity(tablet, s, now);
  FillOutputTablet(tablet);
  const input::ZPenOptions opt = tablet.Options();
  if (SendInMouseModes(tablet, s, opt)) return;
  float fx = 0.0f, fy = 0.0f;
  if (!MapPenToFraction(tablet, s, fx, fy)) return;
  bool hasCtx = false;
  const output::CursorWindow under = FindApplication(tablet, s, hasCtx);
  ApplyPressureRules(tablet, s, raw, opt);
  ChooseOutput(tablet, s, fx, fy, under.pid, hasCtx, opt);

  // The tablet keeps the last output pressure between samples; the back-ends
  // work on this sample's copy (FillOutputTablet).
  tablet.PenState().out.prevRawPressure = raw;
  tablet.LastOutPressure() = s.pressure;
}

// The application's mapping and calibration; a point capture takes the sample.
bool ZPenPipeline::Prepare(IPenTablet& tablet, input::ZPenPacket& s) {
  const input::ZMappingDevice& dev = tablet.Device();
  // A device without limits cannot be mapped: its samples are dropped.
  if (dev.MaxX <= 0 || dev.MaxY <= 0) return false;
  ZPenTabletState& st = tablet.PenState();
  tablet.GetCurAppPath(st.appPath);
  tablet.GetMapRects(st.appPath, st.out.rects);
  if (tablet.IsPointCapture()) {
    tablet.PostPenPoint(s.pressure != 0, s.x, s.y);
    return false;
  }
  tablet.ApplyCalibration(s.x, s.y);
  return true;
}

// Pan mode, a motionless hover and the soft-key strip each end the sample.
bool ZPenPipeline::TakeOverBySpecialModes(IPenTablet& tablet, input::ZPenPacket& s, uint64_t now) {
  ZPenTabletState& st = tablet.PenState();
  if (tablet.KeyFuncState().m_bPanMode) {
    if (DoPanMode(tablet, s)) {
      st.last = s;
      return true;
    }
  } else if (m_bSpaceHeld.load()) {
    ReleaseSpace();
  }
  if (SkipMotionlessHover(tablet, s, now)) return true;
  return tablet.SoftKeysOn() && DoSoftKeyArea(tablet, s);
}

bool ZPenPipeline::SkipMotionlessHover(IPenTablet& tablet, const input::ZPenPacket& s, uint64_t now) {
  ZPenTabletState& st = tablet.PenState();
  bool skip = false;
  if (s.pressure == 0 && st.last.pressure == 0 && s.x == st.last.x && s.y == st.last.y) {
    if (st.idleSinceMs == 0) {
      st.idleSinceMs = now;
    } else if (now - st.idleSinceMs > kHoverDropMs) {
      skip = true;
    }
  } else {
    st.idleSinceMs = 0;
  }
  st.last = s;
  return skip;
}

// After a pause in the samples the pen came back: relative output starts over here.
void ZPenPipeline::NoteProximity(IPenTablet& tablet, const input::ZPenPacket& s, uint64_t now) {
  uint64_t prev = m_PrevSampleMs.load();
  if (!m_bPrevSampleSet.exchange(true)) prev = now;
  if (now - prev >= kPenOutPauseMs) tablet.PenOut() = true;
  m_PrevSampleMs.store(now);
  if (tablet.PenOut()) {
    tablet.PenOut() = false;
    tablet.PenState().out.relOriginX = s.x;
    tablet.PenState().out.relOriginY = s.y;
  }
}

void ZPenPipeline::FillOutputTablet(IPenTablet& tablet) {
  const input::ZMappingDevice& dev = tablet.Device();
  output::ZOutputTablet& out = tablet.PenState().out;
  out.MaxX = dev.MaxX;
  out.MaxY = dev.MaxY;
  out.MaxP = dev.MaxPressure;
  out.modelCode = dev.modelCode;
  out.under = {};
  out.absMouseRect = tablet.GetAbsMouseRect();
  if (!out.primaryMonitorAbs) out.primaryMonitorAbs = [&tablet] { return tablet.GetPrimaryMonitorAbsRect(); };
  out.lastOutPressure = tablet.LastOutPressure();
}

// Mouse mode, and pressure without the pen functions, end in the mouse.
bool ZPenPipeline::SendInMouseModes(IPenTablet& tablet, input::ZPenPacket& s, const input::ZPenOptions& opt) {
  output::ZOutputTablet& out = tablet.PenState().out;
  if (opt.mouseModeOn) {
    m_Seams.output.SendRelMouse(out, s);
  } else if (!opt.funcOpt40On && opt.pressureOn) {
    float fx = 0.0f, fy = 0.0f;
    if (MapPenToFraction(tablet, s, fx, fy)) m_Seams.output.SendAbsMouse(out, s, fx, fy);
  } else {
    return false;
  }
  tablet.LastOutPressure() = out.lastOutPressure;
  return true;
}

output::CursorWindow ZPenPipeline::FindApplication(IPenTablet& tablet, const input::ZPenPacket& s, bool& hasCtx) {
  ZPenTabletState& st = tablet.PenState();
  output::IPenDesktop& desktop = m_Seams.desktop;
  const bool tipDown = s.pressure != 0 && m_PrevRawPressure.load() == 0;
  const output::CursorWindow under = desktop.WindowUnderCursor(tipDown);
  st.out.under = under;
  output::IWintabOut::TopContext top;
  hasCtx = m_Seams.wintab.GetTopContext(under.pid, top);
  // The foreground is asked only where it decides something.
  if (hasCtx && tipDown && desktop.ForegroundPid() != under.pid) {
    desktop.ActivateWindow(under);
    desktop.Sleep(kActivateSleepMs);
  }
  m_PrevRawPressure.store(s.pressure);

  std::string& path = st.scratch;
  path.clear();
  if (!m_Seams.wintab.GetProcessPath(under.pid, path)) path.clear();
  if (path.empty()) desktop.ImagePath(under, path);
  ToSlashes(path);
  std::string& ui = st.uiPath;
  desktop.UiAppPath(ui);
  ToSlashes(ui);
  // Penpanel under the pen stands for the application it was told of.
  if (!ui.empty() && foundation::EqualsNoCaseAscii(path, ui)) tablet.GetCommandAppPath(path);
  if (desktop.IsShowPenData()) desktop.SendLiveAppPath(path);
  return under;
}

void ZPenPipeline::ApplyPressureRules(IPenTablet& tablet, input::ZPenPacket& s, uint32_t raw,
                                      const input::ZPenOptions& opt) {
  ZPenTabletState& st = tablet.PenState();
  const std::string& path = st.scratch;
  if (!opt.tiltOn) {
    s.tiltX = kTiltOff;
    s.tiltY = kTiltOff;
  }
  if (!opt.pressureOn || opt.pressureZero)
    s.pressure = 0;
  else
    s.pressure = tablet.MapPressure(path, s.pressure);
  if (m_Seams.holdBits.IsHeld(keys::kHoldRight)) s.pressure = 0;

  LowerFileTitle(path, st.title);
  const std::string& title = st.title;
  const uint32_t maxP = tablet.Device().MaxPressure;
  if (title.find(kSketchbook) != std::string::npos) {
    s.pressure = SketchbookPressure(s.pressure, maxP);
  } else if (title.find(kPhotoshop) != std::string::npos) {
    if (tablet.LastOutPressure() == 0 && s.pressure != 0 && m_Seams.desktop.IsShiftDown() &&
        s.pressure > kShiftPressureMin)
      s.pressure = maxP;
  }
  const keys::ZKeyFuncState& ks = tablet.KeyFuncState();
  if (ks.m_bPrecise && raw > 0) s.pressure = ks.m_nPreciseValue;
}

void ZPenPipeline::ChooseOutput(IPenTablet& tablet, input::ZPenPacket& s, float fx, float fy, uint32_t pid,
                                bool hasCtx, const input::ZPenOptions& opt) {
  ZPenTabletState& st = tablet.PenState();
  output::ZOutputTablet& out = st.out;
  output::ZPenOutput& o = m_Seams.output;
  const std::string& title = st.title;
  output::IPenDesktop& desktop = m_Seams.desktop;
  const bool vhid = desktop.VirtualHidConnected();
  const bool injectReady = desktop.InjectReady();

  if (desktop.CompanionWnd() != platform::WindowHandle{}) {
    o.SendCompanionPenEvent(out, s, fx, fy, pid);
  } else if (desktop.IsWinInkDisabledApp(title)) {
    o.SendWintabAndMouse(out, s, fx, fy, pid);
  } else if (opt.winInkOn && !hasCtx) {
    if (injectReady && desktop.PointerInjectionOn())
      o.InjectPenPointer(out, s, fx, fy, pid);
    else if (vhid)
      o.SendVirtualHidPen(out, s, fx, fy, pid);
    else if (injectReady)
      o.InjectPenPointer(out, s, fx, fy, pid);
    else
      o.SendWintabAndMouse(out, s, fx, fy, pid);
    const bool rightHeld = m_Seams.holdBits.IsHeld(keys::kHoldRight);
    if (desktop.IsNeedSetCursorPosApp(st.scratch, rightHeld))
      o.MoveCursorTo(out, s, fx, fy);
  } else if (title == kFireAlpacaSteam) {
    if (opt.winInkOn && vhid)
      o.SendVirtualHidPen(out, s, fx, fy, pid);
    else
      o.SendWintabAndMouse(out, s, fx, fy, pid);
  } else if (title == kFireAlpaca && opt.winInkOn && vhid) {
    o.SendVirtualHidPen(out, s, fx, fy, pid);
  } else {
    o.SendWintabAndMouse(out, s, fx, fy, pid);
  }
}

bool ZPenPipeline::MapPenToFraction(IPenTablet& tablet, input::ZPenPacket& s, float& fx, float& fy) {
  const input::ZMappingDevice& dev = tablet.Device();
  ZPenTabletState& st = tablet.PenState();
  const settings::ZArea a = tablet.TabletArea();
  const int64_t maxX = dev.MaxX, maxY = dev.MaxY;
  const int64_t L = static_cast<int64_t>(static_cast<float>(maxX) * a.left);
  int64_t T = static_cast<int64_t>(static_cast<float>(maxY) * a.top);
  const int64_t R = static_cast<int64_t>(static_cast<float>(maxX) * a.right);
  const int64_t B = static_cast<int64_t>(static_cast<float>(maxY) * a.bottom);
  if (tablet.SoftKeysOn()) {
    const ZSoftKeyCut cut = tablet.SoftKeyCut();
    if (cut.found) T = std::max(T, maxY * cut.stripBottom / (cut.workHeight == 0 ? 1 : cut.workHeight));
  }
  // An empty area has no fractions; its samples are dropped.
  if (R <= L || B <= T) return false;

  int64_t x = s.x, y = s.y;
  if (tablet.Options().relativeOn) {
    const int64_t dx = x - st.out.relOriginX, dy = y - st.out.relOriginY;
    st.out.relOriginX = s.x;
    st.out.relOriginY = s.y;
    const float speed = tablet.Options().mouseSpeed;
    x = static_cast<int64_t>(static_cast<float>(dx) * speed) + st.relOutX;
    y = static_cast<int64_t>(static_cast<float>(dy) * speed) + st.relOutY;
  }
  x = std::clamp(x, L, R);
  y = std::clamp(y, T, B);
  st.relOutX = static_cast<int32_t>(x);
  st.relOutY = static_cast<int32_t>(y);
  fx = static_cast<float>(x - L) / static_cast<float>(R - L);
  fy = static_cast<float>(y - T) / static_cast<float>(B - T);

  const float ox = fx, oy = fy;
  const int8_t tx = s.tiltX, ty = s.tiltY;
  switch (tablet.RotateAngle()) {
    case 90:
      fx = 1.0f - oy;
      fy = ox;
      s.tiltX = ty;
      s.tiltY = static_cast<int8_t>(-tx);
      break;
    case 180:
      fx = 1.0f - ox;
      fy = 1.0f - oy;
      s.tiltX = static_cast<int8_t>(-tx);
      s.tiltY = static_cast<int8_t>(-ty);
      break;
    case 270:
      fx = oy;
      fy = 1.0f - ox;
      s.tiltX = static_cast<int8_t>(-ty);
      s.tiltY = tx;
      break;
    default:
      break;
  }
  return true;
}

bool ZPenPipeline::DoPanMode(IPenTablet& tablet, const input::ZPenPacket& s) {
  const ZPenTabletState& st = tablet.PenState();
  const input::ZPenPacket& last = st.last;
  if (s.pressure == 0) {
    if (last.pressure != 0 && m_bSpaceHeld.load()) ReleaseSpace();
    return false;
  }
  if (last.pressure == 0) {
    if (IsPaintAppForeground()) {
      m_Seams.desktop.PressKeyCombo(platform::VK_SPACE, kModNone, keys::kKindPress);
      m_bSpaceHeld.store(true);
    }
    return false;
  }
  if (IsPaintAppForeground()) return false;
  const int64_t maxX = tablet.Device().MaxX, maxY = tablet.Device().MaxY;
  const int64_t cx = int64_t{s.x} * kPanScale / maxX, cy = (maxY - s.y) * kPanScale / maxY;
  const int64_t lx = int64_t{last.x} * kPanScale / maxX, ly = (maxY - last.y) * kPanScale / maxY;
  const int64_t dx = cx - lx, dy = cy - ly;
  if (dx == 0 && dy == 0) return true;
  const int64_t dominant = std::llabs(dx) > std::llabs(dy) ? dx : dy;
  const int32_t amount = tablet.KeyFuncState().m_nScrollSpeed * kPanWheelFactor;
  m_Seams.desktop.SendWheel(dominant > 0 ? -amount : amount);
  return true;
}

bool ZPenPipeline::DoSoftKeyArea(IPenTablet& tablet, const input::ZPenPacket& s) {
  const int index = tablet.FindSoftKeyAt(s.x, s.y);
  if (index < 0) return false;
  if (tablet.LastOutPressure() == 0 && s.pressure != 0) m_Seams.desktop.DoSoftKeyFunc(tablet.KeyTablet(), index);
  tablet.LastOutPressure() = s.pressure;
  return true;
}

bool ZPenPipeline::IsPaintAppForeground() {
  std::string title;
  LowerFileTitle(m_Seams.desktop.ForegroundAppPath(), title);
  title.erase(std::remove(title.begin(), title.end(), ' '), title.end());
  return IsPaintAppTitle(title);
}

}  // namespace penhost::pipeline
