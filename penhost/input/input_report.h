#pragma once
// Readers of the tablets' input report (layout: protocol/tablet_report.h).
// Readers here never look past `length`.

#include <cstddef>
#include <cstdint>

#include "penhost/input/pen_packet.h"
#include "protocol/tablet_report.h"

namespace penhost::input {

// Little-endian 32-bit value at `at` (the report holds at least kMinReportSize bytes).
uint32_t ReadU32(const uint8_t* report, size_t at);

// Byte 12 when the report has it, else 0.
int ReadPenId(const uint8_t* report, size_t length);

// The sample of a pen report of `kind` (at least kMinReportSize bytes); tick is left 0.
ZPenPacket ReadPenSample(const uint8_t* report, uint8_t kind);

}  // namespace penhost::input
