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
class ZPenOutput;
class IWintabOut;
}  // namespace penhost::output

namespace penhost::pipeline {

inline constexpr uint64_t kHoverDropMs = 1000;
inline constexpr uint64_t kPenOutPauseMs = 500;
inline constexpr uint32_t kActivateSleepMs = 10;
inline constexpr int kPanWheelFactor = 10;
inline constexpr int kPanScale = 1000;
inline constexpr int kTiltOff = 90;
inline constexpr uint32_t kShiftPressureMin = 5;
inline constexpr int kLivePenAppPath = 280;
inline constexpr int kModNone = 0;

// The desktop and process services the pipeline asks; every member may be
// left empty (the answer is then "no", 0 or empty).
struct ZPipelineSeams {
  output::ZPenOutput& output;
  output::IWintabOut* wintab = nullptr;
  keys::ZMouseHoldBits* holdBits = nullptr;
  // Cursor position in pixels and the process under it (0 unknown).
  std::function<uint32_t()> pidUnderCursor;
  std::function<uint32_t()> foregroundPid;
  // Brings the window under the cursor to the front (its focus changes).
  std::function<void(uint32_t pid)> activateWindowUnderCursor;
  // Writes the executable path of a process into `out`; empty when unknown.
  std::function<void(uint32_t pid, std::string& out)> imagePath;
  // Executable path of the foreground application.
  std::function<std::string()> foregroundAppPath;
  // "UIAppPath" of the configuration.
  std::function<void(std::string& out)> uiAppPath;
  std::function<bool()> isShiftDown;
  std::function<void(uint32_t ms)> sleep;
  // Live pen-data switch and notice 280.
  std::function<bool()> isShowPenData;
  std::function<void(const std::string& appPath)> sendLiveAppPath;
  std::function<bool()> companionExists;
  std::function<bool(std::string_view fileTitle)> isWinInkDisabledApp;
  std::function<bool()> injectReady;
  std::function<bool()> pointerInjectionOn;  // "EnableInject"
  std::function<bool()> virtualHidConnected;
  std::function<bool(const std::string& appPath, bool rightHeld)> isNeedSetCursorPosApp;
  // Key combination (virtual key, modifier mask, kind) and one vertical wheel input.
  std::function<void(uint8_t vk, uint16_t mods, int kind)> pressKeyCombo;
  std::function<void(int32_t amount)> sendWheel;
  std::function<void(keys::IKeyTablet& tablet, int index)> doSoftKeyFunc;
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
