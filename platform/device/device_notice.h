#pragma once
// Device-interface arrival and removal notices, delivered to a window as
// posted WM_DEVICECHANGE messages: wParam is the event (DBT_DEVICEARRIVAL or
// DBT_DEVICEREMOVECOMPLETE) and lParam a notice number (never 0) whose record
// the window procedure takes with IDeviceNotifier::TakeNotice.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/window/messages.h"

namespace platform {

inline constexpr uint64_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr uint64_t DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr uint32_t DBT_DEVTYP_DEVICEINTERFACE = 5;

// Interface classes, with the class identifiers the driver registers for.
enum class DeviceInterfaceClass {
  kHid,        // {4D1E55B2-F16F-11CF-88CB-001111000030}
  kWinUsb,     // {62F12D4C-3431-4EFD-8DD7-8E9AAB18D30C}
  kGattFFE0,   // {0000FFE0-0000-1000-8000-00805F9B34FB}
};

inline constexpr const char* kGuidHidClass = "{4D1E55B2-F16F-11CF-88CB-001111000030}";
inline constexpr const char* kGuidWinUsbClass = "{62F12D4C-3431-4EFD-8DD7-8E9AAB18D30C}";
inline constexpr const char* kGuidGattFFE0 = "{0000FFE0-0000-1000-8000-00805F9B34FB}";

// The broadcast header of one notice.
struct DevBroadcastDeviceInterface {
  uint32_t deviceType = DBT_DEVTYP_DEVICEINTERFACE;
  DeviceInterfaceClass classGuid = DeviceInterfaceClass::kHid;
  std::string name;  // the interface path, as the enumeration gives it
};

// Thread-safe.
class IDeviceNotifier {
 public:
  virtual ~IDeviceNotifier() = default;

  // Notices of interfaces of `cls` go to `wnd` from now on. Returns a
  // registration number (0 on failure).
  virtual uint64_t RegisterDeviceNotify(WindowHandle wnd, DeviceInterfaceClass cls) = 0;
  virtual void UnregisterDeviceNotify(uint64_t registration) = 0;

  // The record of the notice numbered `lParam`, once; nullopt for 0, an
  // unknown number, or one already taken. Untaken records are dropped after
  // many newer notices.
  virtual std::optional<DevBroadcastDeviceInterface> TakeNotice(int64_t lParam) = 0;
};

}  // namespace platform
