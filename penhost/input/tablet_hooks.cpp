#include "penhost/input/tablet_hooks.h"

#include "penhost/input/key_report_handler.h"
#include "penhost/input/tablet_mapping.h"

namespace penhost::input {

namespace {

// Key-side reports without a key decoding behind them.
class ZNoKeyReports final : public IKeyReportHandler {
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

}  // namespace

std::unique_ptr<IKeyReportHandler> ITabletHooks::CreateKeyReportHandler(ZTabletObj&) {
  return std::make_unique<ZNoKeyReports>();
}

std::unique_ptr<ZTabletMapping> ITabletHooks::CreateMapping(const ZMappingDevice&) { return nullptr; }

}  // namespace penhost::input
