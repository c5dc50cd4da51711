#pragma once
// ZPenPipeline: turns one decoded pen sample of a tablet into the input that
// suits the application under the pen — live copy, per-application mapping,
// point capture, calibration, pan mode, motionless hover, soft-key strip,
// game and plain mouse modes, area mapping, Wintab activation, pressure
// rules — and calls exactly one output back-end. One object per process;
// HandlePenData runs on each tablet's read worker and allocates nothing of
// its own per sample.
//
// The process-wide values (Space held, previous-sample time, previous raw
// pressure) are atomics: tablets run the pipeline in parallel.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "penhost/input/pen_packet.h"
#include "penhost/pipeline/pen_tablet.h"

namespace penhost::keys {
class ZMouseHoldBits;
}
namespace penhost::output {
class IPenDesktop;
class IWintabOut;
class ZPenOutput;
}  // namespace penhost::output

namespace penhost::pipeline {

inline constexpr uint64_t kHoverDropMs = 1000;
inline constexpr uint64_t kPenOutPauseMs = 500;
inline constexpr uint32_t kActivateSleepMs = 10;
inline constexpr int kPanWheelFactor = 10;
inline constexpr int kPanScale = 1000;
inline constexpr int kTiltOff = 90;
inline constexpr uint32_t kShiftPressureMin = 5;
inline constexpr int kModNone = 0;

// What the pipeline works with, all required: the output back-ends, the
// Wintab server as they see it, the held mouse buttons of the key functions,
// and the desktop (output/pen_desktop.h).
struct ZPipelineSeams {
  output::ZPenOutput& output;
  output::IWintabOut& wintab;
  keys::ZMouseHoldBits& holdBits;
  output::IPenDesktop& desktop;
};

// Lower-cased file title (name without folder and extension) of a path
// with either separator, written into `out`.
void LowerFileTitle(std::string_view path, std::string& out);
// True when `title` (lower-cased, no spaces) names a painting application.
bool IsPaintAppTitle(std::string_view spacelessTitle);
// The logarithmic curve of the "sketchbook" rule.
uint32_t SketchbookPressure(uint32_t p, uint32_t maxP);

class ZPenPipeline {
 public:
  explicit ZPenPipeline(ZPipelineSeams seams);

  // One sample of `tablet`, changed in place, to at most one back-end.
  void HandlePenData(IPenTablet& tablet, input::ZPenPacket& s);
  // Fractions of the sample on the used tablet area, turned with the mapping
  // rotation (the tilt with it). False for an empty area: no output.
  bool MapPenToFraction(IPenTablet& tablet, input::ZPenPacket& s, float& fx, float& fy);
  bool DoPanMode(IPenTablet& tablet, const input::ZPenPacket& s);
  bool DoSoftKeyArea(IPenTablet& tablet, const input::ZPenPacket& s);
  bool IsPaintAppForeground();

  bool IsSpaceHeld() const { return m_bSpaceHeld.load(); }
  // Space up (pressKeyCombo, kind release) and the Space-held flag cleared.
  void ReleaseSpace();

 private:
  // The steps of HandlePenData, in order; a step that returns false ends the sample.
  bool Prepare(IPenTablet& tablet, input::ZPenPacket& s);
  bool TakeOverBySpecialModes(IPenTablet& tablet, input::ZPenPacket& s, uint64_t now);
  bool SkipMotionlessHover(IPenTablet& tablet, const input::ZPenPacket& s, uint64_t now);
  void NoteProximity(IPenTablet& tablet, const input::ZPenPacket& s, uint64_t now);
  void FillOutputTablet(IPenTablet& tablet);
  bool SendInMouseModes(IPenTablet& tablet, input::ZPenPacket& s, const input::ZPenOptions& opt);
  // The application under the pen: activated on a tip-down when a Wintab
  // context of a background process is there; its path into st.scratch.
  output::CursorWindow FindApplication(IPenTablet& tablet, const input::ZPenPacket& s, bool& hasCtx);
  void ApplyPressureRules(IPenTablet& tablet, input::ZPenPacket& s, uint32_t raw, const input::ZPenOptions& opt);
  void ChooseOutput(IPenTablet& tablet, input::ZPenPacket& s, float fx, float fy, uint32_t pid,
                    bool hasCtx, const input::ZPenOptions& opt);
  uint64_t Now() const;

  ZPipelineSeams m_Seams;
  std::atomic<bool> m_bSpaceHeld{false};
  std::atomic<uint64_t> m_PrevSampleMs{0};
  std::atomic<bool> m_bPrevSampleSet{false};
  std::atomic<uint32_t> m_PrevRawPressure{0};
};

}  // namespace penhost::pipeline
