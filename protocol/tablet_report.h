#pragma once
// The input report of the maker's tablets, pen displays and keypads, the same
// over HID, the vendor USB interface and Bluetooth LE. Penhost's decoder reads
// it and tablet-sim writes it; both include this header.
//
//   byte 0      report id kReportId
//   byte 1      kind
//   pen kinds (0x80..0x89, 0xA0/0xA1):
//     2..3      x, low 16 bits        8  x, bits 16..23
//     4..5      y, low 16 bits        9  y, bits 16..23
//     6..7      tip pressure          10 tilt x (signed)   11 tilt y (signed)
//     12        pen id (reports of 13 bytes or more)
//   0xE0, 0xE2, 0xE3, 0xE4: 4..7 the 32-bit key mask
//   0xF0: 5 the ring position (0 released)
//   0xF1: 3 the dial number (from 1), 5 the turn direction
// Multi-byte fields are little-endian. Reports shorter than kMinReportSize are refused.

#include <cstddef>
#include <cstdint>

namespace protocol::report {

inline constexpr uint8_t kReportId = 0x08;
inline constexpr size_t kMinReportSize = 12;
inline constexpr size_t kPenIdReportSize = 13;  // byte 12, the pen id, is there from here on
inline constexpr size_t kUsbReportSize = 14;    // what USB and HID reads deliver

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

// Key-side fields.
inline constexpr size_t kKeyMask = 4;      // 32-bit masks of 0xE0, 0xE2, 0xE3, 0xE4
inline constexpr size_t kRingPosition = 5;
inline constexpr size_t kDialNumber = 3;   // from 1
inline constexpr size_t kDialValue = 5;

// Over Bluetooth LE a report comes as a pen-data notification of
// kBleNotifySize bytes: bytes 1..12 are the report's first kMinReportSize
// bytes, byte 1 standing in for the report id; a notification whose kind byte
// holds kBleNoReportMark carries no report.
inline constexpr size_t kBleNotifySize = 14;
inline constexpr size_t kBleReportOffset = 1;
inline constexpr size_t kBleKindByte = kBleReportOffset + 1;
inline constexpr uint8_t kBleNoReportMark = 0xD1;

// Pen kinds with odd numbers carry the tip pressure.
constexpr bool HasPressure(uint8_t kind) { return (kind & 0x01) != 0; }

}  // namespace protocol::report
