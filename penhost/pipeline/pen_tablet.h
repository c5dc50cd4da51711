#pragma once
// IPenTablet: what the pen pipeline reads and updates of the tablet whose
// sample it handles. The glue implements it over ZTabletObj; tests use a
// plain fake. Every call comes on that tablet's read worker.

#include <cstdint>
#include <string>
#include <string_view>

#include "penhost/input/pen_packet.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/output/pen_output.h"

namespace penhost::keys {
class IKeyTablet;
struct ZKeyFuncState;
}  // namespace penhost::keys

namespace penhost::pipeline {

// The pipeline's own state of one tablet, kept between samples.
struct ZPenTabletState {
  input::ZPenPacket last;          // the previous sample after calibration
  uint64_t idleSinceMs = 0;        // first tick of a motionless hover; 0 when not idle
  int32_t relOutX = 0;             // last clamped relative output position
  int32_t relOutY = 0;
  output::ZOutputTablet out;       // what the back-ends keep per tablet
  // Text buffers reused from sample to sample.
  std::string appPath;
  std::string title;
  std::string scratch;
  std::string uiPath;
};

// The device layout's cut of the soft-key strip: the work area's height and
// the distance from its top to the bottom of the first soft-key cell.
struct ZSoftKeyCut {
  bool found = false;
  int64_t workHeight = 1;
  int64_t stripBottom = 0;
};

class IPenTablet {
 public:
  virtual ~IPenTablet() = default;
  virtual const input::ZMappingDevice& Device() const = 0;
  // The decoding state shared with the report decoder: the pen-out flag,
  // the last output pressure and the pen id.
  virtual bool& PenOut() = 0;
  virtual uint32_t& LastOutPressure() = 0;
  virtual int PenId() const = 0;
  virtual ZPenTabletState& PenState() = 0;
  virtual keys::ZKeyFuncState& KeyFuncState() = 0;
  virtual keys::IKeyTablet& KeyTablet() = 0;

  // Writes the application whose settings apply now into `out` (reusing its room).
  virtual void GetCurAppPath(std::string& out) = 0;
  // The application path command 40 named last.
  virtual void GetCommandAppPath(std::string& out) = 0;
  virtual bool GetMapRects(std::string_view appPath, input::ZMapRects& out) = 0;
  virtual input::ZRect GetAbsMouseRect() = 0;
  virtual input::ZRect GetPrimaryMonitorAbsRect() = 0;
  virtual void ApplyCalibration(int32_t& x, int32_t& y) = 0;
  virtual uint32_t MapPressure(std::string_view appPath, uint32_t p) = 0;
  virtual input::ZPenOptions Options() = 0;
  virtual bool IsPointCapture() = 0;
  virtual void PostPenPoint(bool tip, int x, int y) = 0;

  // Settings of the device: soft-key option, used area, rotation, layout.
  virtual bool SoftKeysOn() = 0;
  virtual settings::ZArea TabletArea() = 0;
  virtual int RotateAngle() = 0;
  virtual ZSoftKeyCut SoftKeyCut() = 0;
  // The soft key under (x, y): its index, or a negative value for none.
  virtual int FindSoftKeyAt(int32_t x, int32_t y) = 0;
};

}  // namespace penhost::pipeline
