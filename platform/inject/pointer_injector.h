#pragma once
// Pointer injection: pen pointer records (the fields of a pen pointer-type
// record that the driver fills) injected as pen input. No library is loaded
// for it: on Linux a uinput pen device spanning the virtual desktop in pixels
// carries it; the simulation records the records.

#include <cstdint>

namespace platform {

inline constexpr uint32_t PT_PEN = 3;
inline constexpr uint32_t POINTER_FLAG_INRANGE = 0x00002;
inline constexpr uint32_t POINTER_FLAG_INCONTACT = 0x00004;
inline constexpr uint32_t POINTER_FLAG_DOWN = 0x10000;
inline constexpr uint32_t POINTER_FLAG_UPDATE = 0x20000;
inline constexpr uint32_t POINTER_FLAG_UP = 0x40000;
inline constexpr uint32_t PEN_FLAG_BARREL = 0x1;
inline constexpr uint32_t PEN_FLAG_INVERTED = 0x2;
inline constexpr uint32_t PEN_MASK_PRESSURE = 0x1;
inline constexpr uint32_t PEN_MASK_TILT_X = 0x4;
inline constexpr uint32_t PEN_MASK_TILT_Y = 0x8;

struct PenPointerRecord {
  uint32_t pointerType = PT_PEN;
  uint32_t pointerFlags = 0;
  int32_t x = 0;  // pixels from the virtual desktop's top-left corner
  int32_t y = 0;
  int64_t performanceCount = 0;
  uint32_t penFlags = 0;
  uint32_t penMask = 0;
  uint32_t pressure = 0;  // 0..1024
  int32_t tiltX = 0;
  int32_t tiltY = 0;
};

class IPointerInjector {
 public:
  virtual ~IPointerInjector() = default;
  // Prepares injection once; true when records can be injected.
  virtual bool Init() = 0;
  // Injects one record; the outcome is not reported.
  virtual void Inject(const PenPointerRecord& record) = 0;
};

}  // namespace platform
