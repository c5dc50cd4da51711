#pragma once
// The virtual HID digitizer: a device that takes the driver's 65-byte
// control reports (layout in penhost/output/vm_interface.h) and turns them
// into pen input the desktop's ink stack reads. On Linux a uinput pen device
// decodes the report; the simulation records it.

#include <array>
#include <cstdint>

namespace platform {

inline constexpr size_t kVmReportSize = 65;
using VmReport = std::array<uint8_t, kVmReportSize>;

// The device's identity and its two collections.
inline constexpr uint16_t kVmVendorId = 0x00FF;
inline constexpr uint16_t kVmProductId = 0xBACC;
inline constexpr uint16_t kVmUsagePage = 0xFF00;
inline constexpr uint16_t kVmUsageControl = 1;
inline constexpr uint16_t kVmUsageMessage = 2;
inline constexpr uint32_t kVmMessageInputBuffers = 10;

class IVirtualDigitizer {
 public:
  enum class WriteResult { Ok, Failed, TimedOut };
  virtual ~IVirtualDigitizer() = default;
  // Opens the control and message collections; false (and closed) when the
  // device is missing.
  virtual bool Open() = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // Writes one report to the control collection. A closed device fails at
  // once; a write that does not finish within `timeoutMs` is cancelled.
  virtual WriteResult Write(const VmReport& report, uint32_t timeoutMs) = 0;
};

}  // namespace platform
