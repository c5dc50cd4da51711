#pragma once
// The Linux input events our uinput devices send for the suite's inputs:
// pure encoders, so the translation is tested without /dev/uinput.
//
// Devices: a keyboard; a relative mouse (REL_X/REL_Y, three buttons and the
// wheels with their high-resolution twins, so 120 is one notch); an absolute
// pointer spanning 0..65535 over the virtual desktop; a pen for the virtual
// digitizer (ABS_X/ABS_Y 0..32767, pressure 0..16383); a pen for pointer
// injection spanning the virtual desktop in pixels (pressure 0..1024).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/inject/input_events.h"
#include "platform/inject/pointer_injector.h"
#include "platform/inject/virtual_digitizer.h"

namespace platform::uinput {

struct Event {
  uint16_t type = 0;
  uint16_t code = 0;
  int32_t value = 0;
  bool operator==(const Event&) const = default;
};

// Enough for any one input, SYN_REPORT included.
inline constexpr size_t kMaxEventsPerInput = 16;

// Pressure ranges of the two pen devices.
inline constexpr int32_t kVmPressureMax = 16383;
inline constexpr int32_t kVmPositionMax = 32767;
inline constexpr int32_t kPointerPressureMax = 1024;
inline constexpr int32_t kTiltMax = 127;

enum class MouseTarget { Relative, Absolute };

// Whether a pen device's positions are read as on the screen itself
// (INPUT_PROP_DIRECT, like a pen display) or as an indirect tablet whose area
// the desktop maps onto the screen (INPUT_PROP_POINTER).
enum class PenKind { Direct, Pointer };

struct AbsAxis {
  uint16_t code = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t resolution = 0;  // units per mm (x, y) or per radian (tilt); 0 none
};

// Everything a uinput pen device declares.
struct PenDescription {
  std::vector<uint16_t> keys;
  std::vector<AbsAxis> axes;
  int property = 0;  // INPUT_PROP_DIRECT or INPUT_PROP_POINTER
};

// A pen spanning 0..maxX by 0..maxY over an area of widthMm by heightMm:
// position with its resolution, pressure, tilt in degrees, pen and eraser
// tools, tip and both barrel buttons. Sizes below 1 mm count as 1 mm.
PenDescription DescribePen(PenKind kind, int32_t maxX, int32_t maxY, double widthMm, double heightMm,
                           int32_t maxPressure);
// Physical size of `pixels` at `dpi` dots per inch; an unknown dpi (0) counts as 96.
double PixelsToMm(int32_t pixels, int dpi);

// Key events; the extended flag never changes which key is meant (a modifier
// sent with it stays the left-hand key). 0 events for keys without a code.
size_t EncodeKey(const KeyInput& in, Event* out);
// Mouse events and the device they belong to. Button events carry no move
// when the input has no move flag.
size_t EncodeMouse(const MouseInput& in, Event* out, MouseTarget& target);
// The pen state a digitizer report describes (status, position, pressure of
// either report id, tilt); 0 events for a report that is not a control report.
size_t EncodeVmReport(const VmReport& report, Event* out);
// One pointer record on the pointer pen device (the barrel flag holds BTN_STYLUS).
size_t EncodePointer(const PenPointerRecord& r, Event* out);

}  // namespace platform::uinput
