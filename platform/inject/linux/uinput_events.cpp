#include "platform/inject/linux/uinput_events.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cmath>

#include "platform/inject/vk_codes.h"

namespace platform::uinput {
namespace {

constexpr uint8_t kVmControlReportId = 0x40;
constexpr uint8_t kVmReportId16K = 8;
constexpr uint8_t kStatusTouch = 0x03;
constexpr uint8_t kStatusHover = 0x02;
constexpr uint8_t kStatusEraserTouch = 0xF3;
constexpr uint8_t kStatusEraserHover = 0xE2;

class Writer {
 public:
  explicit Writer(Event* out) : m_Out(out) {}
  void Add(uint16_t type, uint16_t code, int32_t value) { m_Out[m_N++] = Event{type, code, value}; }
  size_t Sync() {
    if (m_N > 0) Add(EV_SYN, SYN_REPORT, 0);
    return m_N;
  }

 private:
  Event* m_Out;
  size_t m_N = 0;
};

void AddPenState(Writer& w, bool inRange, bool eraser, bool touching) {
  w.Add(EV_KEY, BTN_TOOL_PEN, inRange && !eraser);
  w.Add(EV_KEY, BTN_TOOL_RUBBER, inRange && eraser);
  w.Add(EV_KEY, BTN_TOUCH, touching);
}

int32_t U16(const VmReport& r, size_t at) { return r[at] | (r[at + 1] << 8); }

constexpr double kMmPerInch = 25.4;
constexpr int kDefaultDpi = 96;
// Tilt is sent in degrees: 180/pi units per radian.
constexpr int32_t kTiltUnitsPerRadian = 57;

int32_t UnitsPerMm(int32_t max, double mm) {
  const double units = static_cast<double>(max) + 1.0;
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(units / std::max(mm, 1.0))));
}

}  // namespace

PenDescription DescribePen(PenKind kind, int32_t maxX, int32_t maxY, double widthMm, double heightMm,
                           int32_t maxPressure) {
  PenDescription d;
  d.keys = {BTN_TOOL_PEN, BTN_TOOL_RUBBER, BTN_TOUCH, BTN_STYLUS, BTN_STYLUS2};
  d.axes = {{ABS_X, 0, maxX, UnitsPerMm(maxX, widthMm)},
            {ABS_Y, 0, maxY, UnitsPerMm(maxY, heightMm)},
            {ABS_PRESSURE, 0, maxPressure, 0},
            {ABS_TILT_X, -kTiltMax, kTiltMax, kTiltUnitsPerRadian},
            {ABS_TILT_Y, -kTiltMax, kTiltMax, kTiltUnitsPerRadian}};
  d.property = kind == PenKind::Direct ? INPUT_PROP_DIRECT : INPUT_PROP_POINTER;
  return d;
}

double PixelsToMm(int32_t pixels, int dpi) {
  return static_cast<double>(pixels) * kMmPerInch / (dpi > 0 ? dpi : kDefaultDpi);
}

size_t EncodeKey(const KeyInput& in, Event* out) {
  const uint16_t code = VkToLinuxKey(in.vk);
  if (code == 0) return 0;
  Writer w(out);
  w.Add(EV_KEY, code, (in.flags & KEYEVENTF_KEYUP) ? 0 : 1);
  return w.Sync();
}

size_t EncodeMouse(const MouseInput& in, Event* out, MouseTarget& target) {
  Writer w(out);
  target = (in.flags & MOUSEEVENTF_ABSOLUTE) ? MouseTarget::Absolute : MouseTarget::Relative;
  if (in.flags & MOUSEEVENTF_MOVE) {
    if (target == MouseTarget::Absolute) {
      w.Add(EV_ABS, ABS_X, in.dx);
      w.Add(EV_ABS, ABS_Y, in.dy);
    } else {
      if (in.dx != 0) w.Add(EV_REL, REL_X, in.dx);
      if (in.dy != 0) w.Add(EV_REL, REL_Y, in.dy);
    }
  }
  struct Button {
    uint32_t down, up;
    uint16_t code;
  };
  static constexpr Button kButtons[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, BTN_LEFT},
                                        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, BTN_RIGHT},
                                        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, BTN_MIDDLE}};
  for (const Button& b : kButtons) {
    if (in.flags & b.down) w.Add(EV_KEY, b.code, 1);
    if (in.flags & b.up) w.Add(EV_KEY, b.code, 0);
  }
  if ((in.flags & MOUSEEVENTF_WHEEL) && in.mouseData != 0) {
    // Whole notches on the classic axis, every amount on the fine one.
    if (in.mouseData / WHEEL_DELTA != 0) w.Add(EV_REL, REL_WHEEL, in.mouseData / WHEEL_DELTA);
    w.Add(EV_REL, REL_WHEEL_HI_RES, in.mouseData);
    target = MouseTarget::Relative;
  }
  if ((in.flags & MOUSEEVENTF_HWHEEL) && in.mouseData != 0) {
    if (in.mouseData / WHEEL_DELTA != 0) w.Add(EV_REL, REL_HWHEEL, in.mouseData / WHEEL_DELTA);
    w.Add(EV_REL, REL_HWHEEL_HI_RES, in.mouseData);
    target = MouseTarget::Relative;
  }
  return w.Sync();
}

size_t EncodeVmReport(const VmReport& r, Event* out) {
  if (r[0] != kVmControlReportId) return 0;
  Writer w(out);
  const uint8_t status = r[3];
  const bool eraser = status == kStatusEraserTouch || status == kStatusEraserHover;
  const bool touching = status == kStatusTouch || status == kStatusEraserTouch;
  const bool inRange = touching || status == kStatusHover || status == kStatusEraserHover;
  w.Add(EV_ABS, ABS_X, U16(r, 4));
  w.Add(EV_ABS, ABS_Y, U16(r, 6));
  const int32_t p = U16(r, 8);
  w.Add(EV_ABS, ABS_PRESSURE, r[2] == kVmReportId16K ? p : p * 2);
  w.Add(EV_ABS, ABS_TILT_X, static_cast<int8_t>(r[10]));
  w.Add(EV_ABS, ABS_TILT_Y, -static_cast<int32_t>(static_cast<int8_t>(r[11])));
  AddPenState(w, inRange, eraser, touching);
  return w.Sync();
}

size_t EncodePointer(const PenPointerRecord& r, Event* out) {
  Writer w(out);
  const bool inRange = (r.pointerFlags & POINTER_FLAG_INRANGE) != 0;
  const bool touching = (r.pointerFlags & POINTER_FLAG_INCONTACT) != 0;
  if (inRange) {
    w.Add(EV_ABS, ABS_X, r.x);
    w.Add(EV_ABS, ABS_Y, r.y);
    w.Add(EV_ABS, ABS_PRESSURE, static_cast<int32_t>(r.pressure));
    w.Add(EV_ABS, ABS_TILT_X, r.tiltX);
    w.Add(EV_ABS, ABS_TILT_Y, r.tiltY);
  }
  AddPenState(w, inRange, (r.penFlags & PEN_FLAG_INVERTED) != 0, touching);
  w.Add(EV_KEY, BTN_STYLUS, inRange && (r.penFlags & PEN_FLAG_BARREL) != 0);
  return w.Sync();
}

}  // namespace platform::uinput
