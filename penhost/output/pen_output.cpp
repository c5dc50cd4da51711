/*
 * Sends one pen sample to the desktop by one of several routes: absolute or relative mouse, plain
 * cursor move, Wintab packet, virtual HID report, injected pointer or companion message. Each
 * route maps the fractions fx and fy, or the raw position in the relative case, onto a rectangle
 * of the tablet and derives tip-down and lift by comparing pressure with the previous sample.
 * State of one tablet lives in ZOutputTablet; state kept in the object itself is guarded by
 * m_Lock, which is let go before input is sent.
 */
#include "penhost/output/pen_output.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "foundation/text_convert.h"
#include "penhost/output/vm_interface.h"
#include "platform/core/clock.h"
#include "platform/inject/input_injector.h"
#include "platform/inject/pointer_injector.h"
#include "platform/window/message_loop.h"

namespace penhost::output {
namespace {

using platform::MOUSEEVENTF_LEFTDOWN;
using platform::MOUSEEVENTF_LEFTUP;
using platform::MOUSEEVENTF_MOVE;
using platform::MOUSEEVENTF_RIGHTDOWN;
using platform::MOUSEEVENTF_RIGHTUP;

// Looked for inside lower-cased paths, so these must stay lower case; kCs6Name is compared after
// spaces are removed and must contain none.
constexpr const char* kOsuName = "osu!";
constexpr const char* kCs6Name = "photoshopcs6";
constexpr const char* kCompanionExe = "pivra.exe";
// QueryPerformanceCounter runs at 10 MHz: 10 000 counts per millisecond.
constexpr int64_t kPerfCountsPerMs = 10000;

// One switch, overrideOn, replaces both rectangles together, so code that needs either one goes
// through these helpers and not through t.rects.
const input::ZRect& RectA(const ZOutputTablet& t) { return t.rects.overrideOn ? t.rects.overrideA : t.rects.rectA; }
const input::ZRect& RectB(const ZOutputTablet& t) { return t.rects.overrideOn ? t.rects.overrideB : t.rects.rectB; }

}  // namespace

int32_t RoundedOn(int32_t lo, int32_t hi, float f) {
  const float product = static_cast<float>(hi - lo) * f;
  return lo + static_cast<int32_t>(std::trunc(static_cast<double>(product) + 0.5));
}

// Adds lo before cutting, so negative results move towards zero: -100, 0 and 0.125 give -87.5,
// hence -87.
int32_t TruncatedOn(int32_t lo, int32_t hi, float f) {
  return static_cast<int32_t>(std::trunc(static_cast<float>(lo) + static_cast<float>(hi - lo) * f));
}

ZPenOutput::ZPenOutput(ZOutputSeams seams) : m_Seams(std::move(seams)) {}

bool ZPenOutput::LoadInjectDll() { return m_Seams.pointer.Init(); }

std::string ZPenOutput::ImagePathOf(const ZOutputTablet& t, uint32_t pid) {
  std::string path;
  // The window is passed along only if it belongs to `pid`; otherwise the desktop gets the process
  // id with window 0.
  m_Seams.desktop.ImagePath(t.under.pid == pid ? t.under : CursorWindow{0, pid}, path);
  return path;
}

int ZPenOutput::PenToolOf(const ZOutputTablet& t, uint32_t pid) {
  return m_Seams.desktop.PenTool(ImagePathOf(t, pid), t.modelCode);
}

void ZPenOutput::SendMouse(const platform::MouseInput& in) {
  platform::Input batch[1];
  batch[0].type = platform::InputType::Mouse;
  batch[0].mi = in;
  m_Seams.input.SendInput(batch);
}

// The mouse input of a pen sample: a button at a tip-down or a lift, which
// carries no move, otherwise a move.
platform::MouseInput ZPenOutput::TipMouse(int32_t x, int32_t y, uint32_t p, uint32_t prevP, uint32_t base,
                                          bool swap) {
  // With pressures 0, 5, 7, 0 in a row the second sample is a button down, the third a move and
  // the fourth a button up. The pressure travels in the last field of the record.
  uint32_t flags = base | MOUSEEVENTF_MOVE;
  if (p != 0 && prevP == 0) flags = base | (swap ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  if (p == 0 && prevP != 0) flags = base | (swap ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
  return platform::MouseInput{x, y, 0, flags, 0, p};
}

void ZPenOutput::SendAbsMouse(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy) {
  const input::ZRect& b = RectB(t);
  const int32_t x = RoundedOn(b.left, b.right, fx);
  const int32_t y = RoundedOn(b.top, b.bottom, fy);
  SendMouse(TipMouse(x, y, s.pressure, t.prevRawPressure, kAbsFlags, m_Seams.input.ButtonsSwapped()));
  t.prevRawPressure = s.pressure;
  // The origin is kept up to date here as well, so a switch to SendRelMouse measures from the last
  // absolute position and does not jump.
  t.relOriginX = s.x;
  t.relOriginY = s.y;
}

void ZPenOutput::SendRelMouse(ZOutputTablet& t, input::ZPenPacket& s) {
  // A device without an area has nothing to scale by.
  if (t.MaxX <= 0 || t.MaxY <= 0) return;
  const input::ZRect& r = t.rects.displayScreen;
  const int64_t w = r.right - r.left, h = r.bottom - r.top;
  // Both ends are turned into pixels first and subtracted afterwards, so fractions are not lost
  // over slow strokes. With w 1000 and MaxX 3000, x going 0, 1, 2, 3 gives pixels 0, 0, 0, 1 and
  // so moves of 0, 0, 1; scaling each step of 1 by itself would give 0 every time. The 64-bit w
  // and h keep the products from overflowing.
  const int64_t cx = r.left + w * s.x / t.MaxX, cy = r.top + h * s.y / t.MaxY;
  const int64_t ox = r.left + w * t.relOriginX / t.MaxX, oy = r.top + h * t.relOriginY / t.MaxY;
  SendMouse(TipMouse(static_cast<int32_t>(cx - ox), static_cast<int32_t>(cy - oy), s.pressure, t.prevRawPressure,
                     kRelFlags, m_Seams.input.ButtonsSwapped()));
  t.prevRawPressure = s.pressure;
  t.relOriginX = s.x;
  t.relOriginY = s.y;
}

void ZPenOutput::MoveCursorTo(ZOutputTablet& t, const input::ZPenPacket& s, float fx, float fy) {
  const input::ZRect& a = RectA(t);
  const int32_t x = TruncatedOn(a.left, a.right, fx);
  const int32_t y = TruncatedOn(a.top, a.bottom, fy);
  {
    std::lock_guard lock(m_Lock);
    // A repeated position sends nothing. The last position belongs to this object, not to the
    // tablet, hence the lock.
    if (x == m_LastCursorX && y == m_LastCursorY) return;
    m_LastCursorX = x;
    m_LastCursorY = y;
  }
  SendMouse(platform::MouseInput{x, y, 0, kAbsFlags | MOUSEEVENTF_MOVE, 0, s.pressure});
}

void ZPenOutput::SendWintabAndMouse(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid) {
  std::string path;
  if (m_Seams.wintab) m_Seams.wintab->GetProcessPath(pid, path);
  const std::string lower = foundation::ToLowerAscii(path);
  const input::ZRect& b = RectB(t);
  const int32_t ax = RoundedOn(b.left, b.right, fx);
  const int32_t ay = RoundedOn(b.top, b.bottom, fy);
  const uint32_t p = WintabPressure(s.pressure, t.MaxP);
  // The scaled pressure is written back into the sample: WintabSampleOf reads it from there, and
  // the caller sees it after the return. It is compared with lastOutPressure, which holds scaled
  // values, and not with prevRawPressure.
  s.pressure = p;
  const uint32_t prev = t.lastOutPressure;
  const platform::MouseInput mouse = TipMouse(ax, ay, p, prev, kAbsFlags, m_Seams.input.ButtonsSwapped());

  IWintabOut::TopContext ctx;
  const bool hasCtx = m_Seams.wintab && m_Seams.wintab->GetTopContext(pid, ctx);
  // Without a context there is nobody to take a packet, so the mouse input goes out alone; osu!
  // gets the mouse even if it has a context. Past this point m_Seams.wintab is known to be set,
  // which the helpers below rely on.
  if (lower.find(kOsuName) != std::string::npos || !hasCtx) {
    SendMouse(mouse);
    t.lastOutPressure = p;
    return;
  }
  const ZWintabPoint at = MapWintabPoint(WintabMapInputOf(t, ctx, ax, ay));
  PushWintabPacket(pid, WintabSampleOf(s, mouse, at, WintabTool(t, path)), mouse);
  NoticeCs6Overlap(lower, pid, p, prev);
  t.lastOutPressure = p;
}

uint32_t WintabPressure(uint32_t pressure, uint32_t maxP) {
  // A device without a pressure range reports its pressure as it is.
  uint32_t p = maxP == 0 ? std::min(pressure, kWintabPressureMax)
                         : static_cast<uint32_t>(uint64_t{pressure} * kWintabPressureMax / maxP);
  // A light touch that the division would turn into 0 stays at 1; otherwise TipMouse would take it
  // for a lift. A pressure of 0 stays 0.
  if (pressure != 0 && p == 0) p = 1;
  return p;
}

ZWintabMapInput ZPenOutput::WintabMapInputOf(const ZOutputTablet& t, const IWintabOut::TopContext& ctx, int32_t ax,
                                             int32_t ay) {
  ZWintabMapInput in;
  in.ax = ax;
  in.ay = ay;
  in.appClass = ctx.appClass;
  in.sysOrgX = ctx.lcSysOrgX;
  in.sysOrgY = ctx.lcSysOrgY;
  in.rectB = RectB(t);
  in.monitorDesktop = t.rects.monitorDesktop;
  in.primaryMonitorRect = t.rects.primaryMonitorRect;
  in.absMouseRect = t.absMouseRect;
  in.scaleMapped = t.rects.scales[input::kScaleMappedDisplay];
  in.scalePrimary = t.rects.scales[input::kScalePrimaryDisplay];
  in.primaryDpi = t.rects.scales[input::kScalePrimaryDpi];
  // Has to come last, since NeedsPrimaryMonitorAbs decides from the fields filled above. The
  // callback may be unset and is called only when its value is needed.
  if (NeedsPrimaryMonitorAbs(in) && t.primaryMonitorAbs) in.primaryMonitorAbs = t.primaryMonitorAbs();
  return in;
}

int ZPenOutput::WintabTool(const ZOutputTablet& t, const std::string& path) {
  const int tool = m_Seams.desktop.PenTool(path, t.modelCode);
  bool toolChanged;
  {
    std::lock_guard lock(m_Lock);
    toolChanged = tool != m_PrevWintabTool;
    m_PrevWintabTool = tool;
  }
  // The application sees the tool change settle before the next packet.
  if (toolChanged) platform::Clock().SleepMs(kToolChangeSleepMs);
  return tool;
}

ZWintabOutSample ZPenOutput::WintabSampleOf(const input::ZPenPacket& s, const platform::MouseInput& mouse,
                                            ZWintabPoint at, int tool) {
  ZWintabOutSample w;
  w.input = mouse;
  w.pressure = s.pressure;
  w.x = at.x;
  w.y = at.y;
  w.tiltX = s.tiltX;
  w.tiltY = s.tiltY;
  w.inExtX = kWintabInExt;
  w.inExtY = kWintabInExt;
  // Only the low 32 bits of the millisecond count are kept, so the packet time wraps to 0 after
  // about 49.7 days.
  w.time = static_cast<uint32_t>(platform::Clock().TickMs());
  w.cursor = static_cast<uint32_t>(tool);
  return w;
}

void ZPenOutput::PushWintabPacket(uint32_t pid, const ZWintabOutSample& w, const platform::MouseInput& mouse) {
  uint32_t options = 0;
  // A system or pen context also moves the cursor.
  if (m_Seams.wintab->PushPacket(pid, w, options) && (options & (CXO_SYSTEM | CXO_PEN))) SendMouse(mouse);
}

void ZPenOutput::NoticeCs6Overlap(const std::string& lowerPath, uint32_t pid, uint32_t p, uint32_t prev) {
  std::string compact = lowerPath;
  // A folder such as "adobe photoshop cs6" matches once its spaces are gone. Applications without
  // the name in their path leave before the counter is touched.
  compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
  if (compact.find(kCs6Name) == std::string::npos) return;
  bool onTop = false, obscured = false;
  {
    std::lock_guard lock(m_Lock);
    if (p != 0 && prev == 0) {
      m_Cs6Count = 1;
      // The tip-down counts as sample 1 and each later call adds one. With a limit of 3, the
      // second sample after the tip-down would set onTop; counting then stops, so it happens once
      // per tip-down.
      m_Cs6Counting = true;
    } else if (m_Cs6Counting && ++m_Cs6Count >= kCs6OverlapSample) {
      m_Cs6Counting = false;
      onTop = true;
    }
    obscured = p == 0 && prev != 0;
  }
  // Posted after the lock is released. If one sample sets both, the on-top notice goes first and
  // the lift has the last word.
  if (onTop) m_Seams.wintab->PostCtxOverlap(pid, true);
  if (obscured) m_Seams.wintab->PostCtxOverlap(pid, false);
}

void ZPenOutput::SendVirtualHidPen(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid) {
  const input::ZRect& a = RectA(t);
  // The report takes half the mapped coordinate: 65535 becomes 32767.
  const auto x = static_cast<uint16_t>(TruncatedOn(a.left, a.right, fx) / 2);
  const auto y = static_cast<uint16_t>(TruncatedOn(a.top, a.bottom, fy) / 2);
  const bool eraser = PenToolOf(t, pid) == kToolEraser;
  uint8_t status = s.pressure ? kVmStatusTouch : kVmStatusHover;
  if (eraser) status = s.pressure ? kVmStatusEraserTouch : kVmStatusEraserHover;
  // The pressure goes out unscaled, cut to its low 16 bits; the last argument tells whether the
  // tablet's range lies above kVmPressure8K.
  m_Seams.vm.SendPenReport(status, x, y, static_cast<uint16_t>(s.pressure & 0xFFFF), s.tiltX, s.tiltY,
                           t.MaxP > kVmPressure8K);
}

void ZPenOutput::InjectPenPointer(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid) {
  const input::ZRect& c = t.rects.rectC;
  const input::ZRect& d = t.rects.monitorDesktop;
  platform::PenPointerRecord r;
  // Positions count from the top left corner of the monitor desktop. If that starts at -1920 and
  // rectC runs from 0 to 1920, an fx of 0.5 gives 1920 + 960 = 2880.
  r.x = static_cast<int32_t>(static_cast<float>(c.left - d.left) + static_cast<float>(c.right - c.left) * fx);
  r.y = static_cast<int32_t>(static_cast<float>(c.top - d.top) + static_cast<float>(c.bottom - c.top) * fy);
  const uint32_t p = t.MaxP == 0 ? 0 : static_cast<uint32_t>(uint64_t{s.pressure} * kPointerPressureMax / t.MaxP);
  // As in the Wintab route, the caller's sample now holds the scaled pressure. A device without a
  // range gets 0 here, so its samples count as hovering.
  s.pressure = p;
  const int tool = PenToolOf(t, pid);
  uint32_t q;
  int prevTool;
  {
    std::lock_guard lock(m_Lock);
    q = m_PrevInjectPressure;
    prevTool = m_PrevInjectTool;
  }
  using namespace platform;
  // The current pressure p and the previous q choose the state: both 0 is hover, p alone is a
  // tip-down, both non-zero is a drag and q alone is a lift, which stays in range.
  if (p == 0) {
    r.pointerFlags = q > 0 ? POINTER_FLAG_UP | POINTER_FLAG_INRANGE : POINTER_FLAG_UPDATE | POINTER_FLAG_INRANGE;
  } else {
    r.pointerFlags = POINTER_FLAG_UPDATE | POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT;
    if (q == 0) r.pointerFlags |= POINTER_FLAG_DOWN;
  }
  if (tool == kToolEraser) {
    r.penFlags = PEN_FLAG_INVERTED;
    r.pointerFlags = POINTER_FLAG_UPDATE | POINTER_FLAG_INRANGE | (p ? POINTER_FLAG_INCONTACT : 0);
  }
  r.penMask = PEN_MASK_PRESSURE | PEN_MASK_TILT_X | PEN_MASK_TILT_Y;
  r.pressure = p;
  r.tiltX = s.tiltX;
  r.tiltY = s.tiltY;
  const int64_t pc = static_cast<int64_t>(Clock().TickMs()) * kPerfCountsPerMs;
  // Rounded down to a multiple of kPerfCountStep; a tick of 5 ms is 50000 counts before that.
  r.performanceCount = pc - pc % kPerfCountStep;

  PenPointerRecord empty = r;
  empty.pointerFlags = 0;
  empty.pressure = 0;
  const bool toolChanged = tool != prevTool;
  // When the tool changes, the record is framed by two copies that carry its position and tilt but
  // no pointer flags and no pressure.
  if (toolChanged) m_Seams.pointer.Inject(empty);
  m_Seams.pointer.Inject(r);
  m_Seams.input.SetCursorPos(r.x, r.y);
  if (toolChanged) m_Seams.pointer.Inject(empty);
  std::lock_guard lock(m_Lock);
  // Stored only after the injection, so that the comparisons above still saw the previous sample's
  // values.
  m_PrevInjectTool = tool;
  m_PrevInjectPressure = p;
}

void ZPenOutput::SendCompanionPenEvent(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid) {
  const input::ZRect& b = RectB(t);
  const int32_t x = RoundedOn(b.left, b.right, fx);
  const int32_t y = RoundedOn(b.top, b.bottom, fy);
  const uint32_t p = s.pressure;
  if (foundation::ToLowerAscii(ImagePathOf(t, pid)).find(kCompanionExe) != std::string::npos) {
    SendMouse(TipMouse(x, y, p, t.lastOutPressure, kAbsFlags, false));
    return;
  }
  // Other applications get a move without a button; the pressure reaches the companion window
  // through the message below. If that window is not there, the move is all that is sent.
  SendMouse(platform::MouseInput{x, y, 0, kAbsFlags | MOUSEEVENTF_MOVE, 0, p});
  const platform::WindowHandle wnd = m_Seams.desktop.CompanionWnd();
  if (wnd == 0) return;
  // x fills the upper 16 bits and y the lower: x 1 and y 2 give 0x10002. The inner casts keep a
  // negative y from spilling into x.
  const uint64_t wParam = (uint64_t{static_cast<uint16_t>(x)} << 16) | static_cast<uint16_t>(y);
  m_Seams.desktop.PostMessage(wnd, m_Seams.desktop.CompanionMessage(), wParam, p);
}

}  // namespace penhost::output
