#pragma once
// ZPenOutput: the output back-ends the pen pipeline ends in. Each turns one
// mapped sample into input of one kind: absolute or relative mouse, Wintab
// packets with a mouse echo, virtual digitizer reports, injected pen pointer
// records, or messages to the companion application; and the wheel data to
// the wheel overlay. One object per process; the back-ends run on the
// tablets' read workers.
//
// The process-wide values (previous injected pressure and tool, previous
// Wintab tool, last cursor position, the tip counter) are kept per object and
// guarded by m_Lock, taken for the bookkeeping only: no input is sent and no
// peer is called while it is held.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "penhost/input/pen_packet.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/output/pen_desktop.h"
#include "penhost/output/wintab_coords.h"
#include "platform/inject/input_events.h"
#include "platform/window/messages.h"

namespace platform {
class IInputInjector;
class IPointerInjector;
}  // namespace platform

namespace penhost::output {

class VMInterface;

// Pen tools of the pen-tool map.
inline constexpr int kToolBrush = 1;
inline constexpr int kToolEraser = 2;

inline constexpr uint32_t kWintabPressureMax = 8192;
inline constexpr uint32_t kPointerPressureMax = 1024;
inline constexpr int32_t kWintabInExt = 65535;
inline constexpr uint32_t kToolChangeSleepMs = 200;
inline constexpr int kCs6OverlapSample = 3;
inline constexpr int64_t kPerfCountStep = 80000;
inline constexpr uint32_t CXO_SYSTEM = 0x1;
inline constexpr uint32_t CXO_PEN = 0x2;
// Mouse flags of the pen back-ends.
inline constexpr uint32_t kAbsFlags = platform::MOUSEEVENTF_ABSOLUTE | platform::MOUSEEVENTF_VIRTUALDESK;
inline constexpr uint32_t kRelFlags = platform::MOUSEEVENTF_VIRTUALDESK;

// What a back-end reads and updates of the tablet for one sample.
struct ZOutputTablet {
  int32_t MaxX = 0;
  int32_t MaxY = 0;
  uint32_t MaxP = 0;
  input::ZMapRects rects;           // this sample's rectangles (GetMapRects)
  input::ZRect absMouseRect;        // GetAbsMouseRect
  // GetPrimaryMonitorAbsRect: two monitor enumerations, so asked only where a back-end needs it.
  std::function<input::ZRect()> primaryMonitorAbs;
  uint32_t prevRawPressure = 0;     // previous raw pressure
  int32_t relOriginX = 0;           // relative origin
  int32_t relOriginY = 0;
  uint32_t lastOutPressure = 0;     // this sample's copy of the tablet's m_nLastOutPressure
  CursorWindow under;               // the window under the pen at this sample
  std::string_view modelCode;       // the tablet's model: its pen-tool map
};

// The sample handed to the Wintab server (its WintabSample as filled here).
struct ZWintabOutSample {
  platform::MouseInput input;
  uint32_t pressure = 0;
  int32_t x = 0;
  int32_t y = 0;
  int8_t tiltX = 0;
  int8_t tiltY = 0;
  int32_t inExtX = 0;
  int32_t inExtY = 0;
  uint32_t time = 0;
  uint32_t cursor = 0;
};

// The Wintab server as the back-ends need it; every call takes its lock.
class IWintabOut {
 public:
  struct TopContext {
    uint32_t lcOptions = 0;
    int32_t lcSysOrgX = 0;
    int32_t lcSysOrgY = 0;
    int appClass = 0;  // 0 plain, 1 "SAI", 2 "SAI2", 3 "SmoothDraw3", 4 "PS"
  };
  virtual ~IWintabOut() = default;
  virtual bool GetProcessPath(uint32_t pid, std::string& path) = 0;
  virtual bool GetTopContext(uint32_t pid, TopContext& out) = 0;
  // Hands the sample to the process's top context when it still owns one;
  // `lcOptions` then holds that context's options.
  virtual bool PushPacket(uint32_t pid, const ZWintabOutSample& sample, uint32_t& lcOptions) = 0;
  virtual void PostCtxOverlap(uint32_t pid, bool onTop) = 0;
};

struct ZOutputSeams {
  platform::IInputInjector& input;
  VMInterface& vm;
  platform::IPointerInjector& pointer;
  IPenDesktop& desktop;
  IWintabOut* wintab = nullptr;  // none: no process owns a context
};

// The record of a wheel report.
struct ZWheelData {
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t KeyMap = 0;
  uint8_t Rotate = 0;
  int32_t MaxX = 0;
  int32_t MaxY = 0;
};

// The compact JSON text SendWheelData sends.
std::string WheelDataJson(const ZWheelData& data);
// Sends it to `wheelWnd` as copied data (wParam = dwData = the wheel marker);
// false when the window is gone or did not take it in time.
bool SendWheelData(platform::WindowHandle wheelWnd, const ZWheelData& data);

class ZPenOutput {
 public:
  explicit ZPenOutput(ZOutputSeams seams);

  void SendAbsMouse(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy);
  void SendRelMouse(ZOutputTablet& t, input::ZPenPacket& s);
  void MoveCursorTo(ZOutputTablet& t, const input::ZPenPacket& s, float fx, float fy);
  void SendWintabAndMouse(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid);
  void SendVirtualHidPen(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid);
  void InjectPenPointer(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid);
  void SendCompanionPenEvent(ZOutputTablet& t, input::ZPenPacket& s, float fx, float fy, uint32_t pid);

  // Pointer injection: Init of the injector, once, at start; true when ready.
  bool LoadInjectDll();

 private:
  // The steps of SendWintabAndMouse.
  static ZWintabMapInput WintabMapInputOf(const ZOutputTablet& t, const IWintabOut::TopContext& ctx, int32_t ax,
                                          int32_t ay);
  int WintabTool(const ZOutputTablet& t, const std::string& path);
  static ZWintabOutSample WintabSampleOf(const input::ZPenPacket& s, const platform::MouseInput& mouse,
                                         ZWintabPoint at, int tool);
  void PushWintabPacket(uint32_t pid, const ZWintabOutSample& w, const platform::MouseInput& mouse);
  // Photoshop CS6 learns of its context's overlap from the tip: on top a few
  // samples after a tip-down, obscured at the lift.
  void NoticeCs6Overlap(const std::string& lowerPath, uint32_t pid, uint32_t p, uint32_t prev);

  int PenToolOf(const ZOutputTablet& t, uint32_t pid);
  std::string ImagePathOf(const ZOutputTablet& t, uint32_t pid);
  void SendMouse(const platform::MouseInput& in);
  platform::MouseInput TipMouse(int32_t x, int32_t y, uint32_t p, uint32_t prevP, uint32_t base, bool swap);

  ZOutputSeams m_Seams;
  std::mutex m_Lock;  // guards the values below
  uint32_t m_PrevInjectPressure = 0;
  int m_PrevInjectTool = kToolBrush;
  int m_PrevWintabTool = kToolBrush;
  int32_t m_LastCursorX = 0;
  int32_t m_LastCursorY = 0;
  int m_Cs6Count = 0;
  bool m_Cs6Counting = false;
};

// The Wintab pressure (0..kWintabPressureMax) of a device pressure; a touch stays at least 1.
uint32_t WintabPressure(uint32_t pressure, uint32_t maxP);

// Coordinates of a fraction on a rectangle: rounded (the product in single,
// the sum with 0.5 in double precision) and truncated (all single).
int32_t RoundedOn(int32_t lo, int32_t hi, float f);
int32_t TruncatedOn(int32_t lo, int32_t hi, float f);

}  // namespace penhost::output
