#pragma once
// Identity values of the suite: the same in every program and in the outside
// windows that share them.

#include <cstdint>

namespace foundation {

// Value of the window property "PenhostAppWnd" and of wParam in the suite's
// copied-data messages.
inline constexpr uint32_t kSuiteMarker = 0x4E525631;
// Value of the wheel overlay window's property "NorviWheelAppWnd".
inline constexpr uint32_t kWheelMarker = 20231116;

// Kind numbers (dwData) of copied-data messages.
inline constexpr uint64_t kCopyKindToCfgWnd = 0x4E520001;   // JSON from Penhost to Penpanel's window
inline constexpr uint64_t kCopyKindTraceText = 0x4E520101;  // plain text to the Wintab monitor
inline constexpr uint64_t kCopyKindTraceRequest = 0x4E520102;  // request trace to the Wintab monitor

// The brand used when no configuration names one.
inline constexpr const char* kBuiltInBrandName = "NORVI";

// The maker's company name, which the vendor USB interface reports as
// string 202 (compared ignoring case).
inline constexpr const char* kMakerCompanyName = "Norvi Technology";

// The udev rule that stands for the suite's virtual HID driver: the user at
// the seat gets the maker's hidraw devices and uinput.
inline constexpr const char* kUdevRuleName = "70-norvi-tablet.rules";
// The application-side Wintab library.
inline constexpr const char* kWintabLibName = "libwintab32.so";

// Window property names.
inline constexpr const char* kPropPenhostAppWnd = "PenhostAppWnd";
inline constexpr const char* kPropWheelAppWnd = "NorviWheelAppWnd";
inline constexpr const char* kPropWinTabMonitor = "WinTabMonitor";

}  // namespace foundation
