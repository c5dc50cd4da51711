#pragma once
// The input report of the maker's tablets, pen displays and keypads, the same
// over HID, the vendor USB interface and Bluetooth LE: byte 0 is the report id
// 0x08, byte 1 the kind, bytes 2.. depend on the kind; little-endian fields.
// Readers here never look past `length`.

#include <cstddef>
#include <cstdint>

#include "penhost/input/pen_packet.h"

namespace penhost::input {

inline constexpr uint8_t kReportId = 0x08;
inline constexpr size_t kMinReportSize = 12;   // shorter reports are refused
inline constexpr size_t kPenIdReportSize = 13;  // byte 12, the pen id, is there from here on
inline constexpr size_t kUsbReportSize = 14;   // what USB and HID reads deliver

// Report kinds (byte 1).
inline constexpr uint8_t kKindPenOut = 0x00;
inline constexpr uint8_t kKindPen = 0x80;
inline constexpr uint8_t kKindPenPressure = 0x81;
inline constexpr uint8_t kKindPenButton1 = 0x82;
inline constexpr uint8_t kKindPenButton1Pressure = 0x83;
inline constexpr uint8_t kKindPenButton2 = 0x84;
inline constexpr uint8_t kKindPenButton2Pressure = 0x85;
inline constexpr uint8_t kKindPenButton3 = 0x88;
inline constexpr uint8_t kKindPenButton3Pressure = 0x89;
inline constexpr uint8_t kKindPenKey = 0xA0;
inline constexpr uint8_t kKindPenKeyPressure = 0xA1;
inline constexpr uint8_t kKindExpressKeys = 0xE0;
inline constexpr uint8_t kKindOptionState = 0xE1;
inline constexpr uint8_t kKindTouchKeys = 0xE2;
inline constexpr uint8_t kKindExpressKeys2 = 0xE3;
inline constexpr uint8_t kKindLayoutKeyMask = 0xE4;
inline constexpr uint8_t kKindWheel = 0xE8;
inline constexpr uint8_t kKindTouchRing = 0xF0;
inline constexpr uint8_t kKindDial = 0xF1;

// Pen report fields.
inline constexpr size_t kPenXLow = 2;
inline constexpr size_t kPenYLow = 4;
inline constexpr size_t kPenPressure = 6;
inline constexpr size_t kPenXHigh = 8;
inline constexpr size_t kPenYHigh = 9;
inline constexpr size_t kPenTiltX = 10;
inline constexpr size_t kPenTiltY = 11;
inline constexpr size_t kPenId = 12;

// Key-side fields used by the dispatch.
inline constexpr size_t kKeyMask = 4;      // 32-bit masks of 0xE0, 0xE2, 0xE3
inline constexpr size_t kDialNumber = 3;   // from 1
inline constexpr size_t kDialValue = 5;

// Pen kinds with odd numbers carry the tip pressure.
constexpr bool HasPressure(uint8_t kind) { return (kind & 0x01) != 0; }

// Little-endian 32-bit value at `at` (the report holds at least kMinReportSize bytes).
uint32_t ReadU32(const uint8_t* report, size_t at);

// Byte 12 when the report has it, else 0.
int ReadPenId(const uint8_t* report, size_t length);

// The sample of a pen report of `kind` (at least kMinReportSize bytes); tick is left 0.
ZPenPacket ReadPenSample(const uint8_t* report, uint8_t kind);

}  // namespace penhost::input
