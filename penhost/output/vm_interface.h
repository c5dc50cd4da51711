#pragma once
// VMInterface: the virtual HID digitizer as the driver uses it. Builds the
// 65-byte control report and writes it to the device:
//   byte 0     0x40, the control report id
//   byte 1     10, the length of bytes 2..11
//   byte 2     inner report id: 5, or 8 for a 16K-pressure report
//   byte 3     status: 0x03 touching, 0x02 in range; eraser 0xF3 / 0xE2; 0 neutral
//   bytes 4-5  x, u16 little-endian, 0..32767
//   bytes 6-7  y, likewise
//   bytes 8-9  pressure, u16 little-endian
//   byte 10    tiltX, s8
//   byte 11    tiltY negated, s8
//   bytes 12-64 zero
// One object per process, connected at its first use only when an ink input
// service runs. Writes are serialised: two tablets never mix their reports.

#include <cstdint>
#include <mutex>

#include "platform/inject/virtual_digitizer.h"
#include "platform/system/tablet_input.h"

namespace platform {
class IServiceState;
}

namespace penhost::output {

inline constexpr uint8_t kVmControlReportId = 0x40;
inline constexpr uint8_t kVmReportLength = 10;
inline constexpr uint8_t kVmInnerId = 5;
inline constexpr uint8_t kVmInnerId16K = 8;
inline constexpr uint8_t kVmStatusTouch = 0x03;
inline constexpr uint8_t kVmStatusHover = 0x02;
inline constexpr uint8_t kVmStatusEraserTouch = 0xF3;
inline constexpr uint8_t kVmStatusEraserHover = 0xE2;
inline constexpr uint32_t kVmPressure8K = 8192;
inline constexpr uint32_t kVmWriteTimeoutMs = 1000;
inline constexpr const auto& kInkServiceNames = platform::kTabletInputServices;

class VMInterface {
 public:
  // `sixteenKTo8K` is "16KTo8K" of the program folder's WintabMapMode.ini.
  VMInterface(platform::IVirtualDigitizer& device, bool sixteenKTo8K);
  // Connects once at start when one of kInkServiceNames runs, else logs it
  // and stays unconnected for good.
  void ConnectIfServiceRuns(platform::IServiceState& services);

  bool Connect();
  bool IsConnected() const;
  bool SendPenReport(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure, int8_t tiltX, int8_t tiltY,
                     bool over8K);
  // The report SendPenReport writes.
  platform::VmReport BuildPenReport(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure, int8_t tiltX,
                                    int8_t tiltY, bool over8K) const;

 private:
  platform::IVirtualDigitizer& m_Device;
  const bool m_16KTo8K;
  std::mutex m_WriteLock;  // one report at a time
};

}  // namespace penhost::output
