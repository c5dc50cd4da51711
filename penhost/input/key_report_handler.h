#pragma once
// IKeyReportHandler: where the report decoder hands the key-side reports
// (express keys, keypads, touch keys, layout-key masks, wheel, touch ring,
// dial) on to their own decoding. The decoder has already checked the report
// id and the length (at least kMinReportSize bytes) and chosen the handler by
// kind and model; every call runs on the tablet's read worker.

#include <cstddef>
#include <cstdint>

namespace penhost::input {

class IKeyReportHandler {
 public:
  virtual ~IKeyReportHandler() = default;

  // 0xE0 of ordinary tablets and pen displays, and 0xE3.
  virtual void OnExpressKeyReport(const uint8_t* report, size_t length) = 0;
  // 0xE0 of the smaller keypad (RD code "DEV01").
  virtual void OnKeyMaskReportPadA(const uint8_t* report, size_t length) = 0;
  // 0xE0 of the larger keypad (customer code "NORVI", RD code "DEV02").
  virtual void OnKeyMaskReportPadB(const uint8_t* report, size_t length) = 0;
  // 0xE2 with keys down: the touch-key mask of bytes 4..7, never 0.
  virtual void OnTouchKeyReport(uint32_t mask) = 0;
  // 0xE2 with every touch key up (notice 267).
  virtual void PostTouchKeysUp() = 0;
  // 0xE4, one part of the multi-part key mask.
  virtual void OnLayoutKeyMaskReport(const uint8_t* report, size_t length) = 0;
  // 0xE8, the wheel data.
  virtual void OnWheelReport(const uint8_t* report, size_t length) = 0;
  // 0xF0, the touch ring or strip position.
  virtual void OnTouchRingReport(const uint8_t* report, size_t length) = 0;
  // 0xF1: dial index from 0 (byte 3 minus 1; 0 for a byte 3 of 0) and byte 5.
  virtual void OnDialReport(int dialIndex, int value) = 0;
};

// Key-side reports without a key decoding behind them: every report is dropped.
class ZNoKeyReports : public IKeyReportHandler {
 public:
  void OnExpressKeyReport(const uint8_t*, size_t) override {}
  void OnKeyMaskReportPadA(const uint8_t*, size_t) override {}
  void OnKeyMaskReportPadB(const uint8_t*, size_t) override {}
  void OnTouchKeyReport(uint32_t) override {}
  void PostTouchKeysUp() override {}
  void OnLayoutKeyMaskReport(const uint8_t*, size_t) override {}
  void OnWheelReport(const uint8_t*, size_t) override {}
  void OnTouchRingReport(const uint8_t*, size_t) override {}
  void OnDialReport(int, int) override {}
};

}  // namespace penhost::input
