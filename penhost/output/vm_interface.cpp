/*
 * Opens the virtual digitizer and turns pen samples into fixed-size reports for it. SendPenReport
 * leaves the packing to BuildPenReport, which touches no shared state, and takes the lock only for
 * the device write.
 */
#include "penhost/output/vm_interface.h"

#include <string>

#include "foundation/log_file.h"
#include "platform/system/service_state.h"

namespace penhost::output {
namespace {

// The error the log line reports when the device is missing (file not found).
constexpr long kVmMissingError = 2;

}  // namespace

VMInterface::VMInterface(platform::IVirtualDigitizer& device, bool sixteenKTo8K)
    : m_Device(device), m_16KTo8K(sixteenKTo8K) {}

void VMInterface::ConnectIfServiceRuns(platform::IServiceState& services) {
  for (const char* name : kInkServiceNames) {
    if (services.IsRunning(name)) {
      Connect();
      // The first running service settles it, even when Connect fails; the line below is logged
      // only when none runs.
      return;
    }
  }
  foundation::LogFile().WriteLog("TabletInputService Not Running");
}

bool VMInterface::Connect() {
  // Closing first lets Connect serve as a reconnect too.
  m_Device.Close();
  if (!m_Device.Open()) {
    foundation::LogFile().WriteLog("VMInterface::Connect()  SearchMatchingHwID(0xff00, 0x0001)  faile:" +
                                   std::to_string(kVmMissingError));
    return false;
  }
  return true;
}

bool VMInterface::IsConnected() const { return m_Device.IsOpen(); }

platform::VmReport VMInterface::BuildPenReport(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure,
                                               int8_t tiltX, int8_t tiltY, bool over8K) const {
  uint8_t id = kVmInnerId;
  if (over8K && m_16KTo8K) {
    // Scales 0..16383 down to 0..8191, rounding down: 16383 gives 8191 and 8192 gives 4095. The
    // product is taken in 32 bits because it overflows 16. The inner id stays the ordinary one,
    // since the pressure now fits it.
    pressure = static_cast<uint16_t>(uint32_t{pressure} * 8191 / 16383);
  } else if (over8K) {
    id = kVmInnerId16K;
  }
  // Zero-filled, so the bytes after the tilt stay 0.
  platform::VmReport r{};
  r[0] = kVmControlReportId;
  r[1] = kVmReportLength;
  r[2] = id;
  r[3] = status;
  r[4] = x & 0xFF;
  r[5] = x >> 8;
  r[6] = y & 0xFF;
  r[7] = y >> 8;
  r[8] = pressure & 0xFF;
  r[9] = pressure >> 8;
  r[10] = static_cast<uint8_t>(tiltX);
  // A tiltY of 30 is stored as -30, byte 0xE2.
  r[11] = static_cast<uint8_t>(-tiltY);
  return r;
}

bool VMInterface::SendPenReport(uint8_t status, uint16_t x, uint16_t y, uint16_t pressure, int8_t tiltX,
                                int8_t tiltY, bool over8K) {
  const platform::VmReport r = BuildPenReport(status, x, y, pressure, tiltX, tiltY, over8K);
  std::lock_guard lock(m_WriteLock);
  return m_Device.Write(r, kVmWriteTimeoutMs) == platform::IVirtualDigitizer::WriteResult::Ok;
}

}  // namespace penhost::output
