// Input reports as a device may send them: any length, any kind, in any
// order, for an ordinary tablet and both keypads. The input is a sequence of
// records [length byte][bytes...]; the first byte picks the model. Every
// decoded sample then goes through the mapping arithmetic. Nothing may crash,
// read past a report, or leave a pen function held with no pen button.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "penhost/input/cur_app_path.h"
#include "penhost/input/input_report.h"
#include "penhost/input/key_report_handler.h"
#include "penhost/input/pen_geometry.h"
#include "penhost/input/report_decoder.h"
#include "penhost/input/screen_units.h"
#include "protocol/tablet_report.h"
#include "platform/core/clock.h"

namespace pi = penhost::input;
namespace pr = protocol::report;
namespace ps = penhost::settings;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Time stands still and pauses return at once.
class StillClock final : public platform::IClock {
 public:
  uint64_t TickMs() override { return 1; }
  std::chrono::system_clock::time_point Now() override { return {}; }
  void SleepMs(uint32_t) override {}
  void WaitFor(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t) override {}
};

class Host final : public pi::IPenReportHost, public pi::IKeyReportHandler {
 public:
  pi::ZPenDecodeState* state = nullptr;
  pi::ZCalibration calibration =
      pi::MakeCalibration({1001, 3, -40, -2, 998, 25, 1000}, "M01");

  void SendTrace(std::string_view) override {}
  void OnPenIdChanged(int id) override { Check(id >= 0 && id <= 255); }
  void DoKeyFunc(const ps::ZKeyFunc& f, int kind, bool pen) override {
    Check(kind >= pi::kKeyClick && kind <= pi::kKeyRelease);
    if (pen) state->m_PenKeyFunc = f;
  }
  void DoPenKeyDown(int, int button) override {
    Check(button >= 1 && button <= 3);
    ps::ZKeyFunc f;
    f.EKFunc = 1u << button;
    DoKeyFunc(f, pi::kKeyPress, true);
  }
  bool HasPenKeyFunc(int, int index, ps::ZKeyFunc& out) override {
    out = ps::ZKeyFunc{};
    switch (index % 4) {
      case 1: out.EKFunc = 4; out.ToolFun = 2; return true;  // eraser while held
      case 2: out.EKFunc = 2; return true;                   // left button
      case 3: out.EKFunc = 1; return true;                   // a key combination
      default: return false;
    }
  }
  int GetPenKeyIndex(int penId) override { return penId; }
  void HandlePenData(pi::ZPenPacket& s) override {
    Check(s.x >= 0 && s.x <= 0xFFFFFF && s.y >= 0 && s.y <= 0xFFFFFF && s.pressure <= 0xFFFF);
    pi::ApplyCalibration(calibration, 0xFFFFFF, 0xFFFFFF, s.x, s.y);
    const pi::ZAreaCounts area = pi::TabletAreaCounts(0xFFFFFF, 0xFFFFFF, {0.1f, 0.0f, 0.9f, 1.0f});
    pi::ZFraction f = pi::FractionInArea(s.x, s.y, area);
    Check(f.fx >= 0.0f && f.fx <= 1.0f && f.fy >= 0.0f && f.fy <= 1.0f);
    pi::RotateFraction(s.tiltX & 1 ? 90 : 270, f, s.tiltX, s.tiltY);
    const pi::ZRect rect = pi::ApplyAreaFractions(pi::ToAbsUnits({-1280, 0, 1920, 1080}, {-1280, 0, 3840, 1440}),
                                                  {0.0f, 0.0f, 1.0f, 1.0f});
    const int32_t x = pi::CoordOnRect(rect.left, rect.right, f.fx, true);
    Check(x >= rect.left && x <= rect.right);
  }

  void OnExpressKeyReport(const uint8_t* r, size_t n) override { Touch(r, n); }
  void OnKeyMaskReportPadA(const uint8_t* r, size_t n) override { Touch(r, n); }
  void OnKeyMaskReportPadB(const uint8_t* r, size_t n) override { Touch(r, n); }
  void OnTouchKeyReport(uint32_t mask) override { Check(mask != 0); }
  void PostTouchKeysUp() override {}
  void OnLayoutKeyMaskReport(const uint8_t* r, size_t n) override { Touch(r, n); }
  void OnWheelReport(const uint8_t* r, size_t n) override { Touch(r, n); }
  void OnTouchRingReport(const uint8_t* r, size_t n) override { Touch(r, n); }
  void OnDialReport(int index, int value) override { Check(index >= 0 && index < 255 && value >= 0 && value < 256); }

 private:
  // The handed-on report must be whole: reading all of it shows an overrun under ASan.
  void Touch(const uint8_t* r, size_t n) {
    Check(n >= pr::kMinReportSize && r[0] == pr::kReportId);
    unsigned sum = 0;
    for (size_t i = 0; i < n; ++i) sum += r[i];
    (void)sum;
  }
};

const pi::ZDecodeDevice kDevices[] = {{"GRP001", "DEV05"}, {"ANY", "DEV01"}, {"NORVI", "DEV02"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = [] {
    platform::InstallClock(std::make_shared<StillClock>());
    return true;
  }();
  (void)installed;
  if (size == 0) return 0;
  Host host;
  pi::ZReportDecoder decoder(kDevices[data[0] % 3], host, host);
  host.state = &decoder.State();
  decoder.State().m_bPenKeys = (data[0] & 0x10) != 0;
  size_t at = 1;
  while (at < size) {
    const size_t length = data[at++];
    const size_t take = std::min(length, size - at);
    // Each report in its own buffer, so reading past it is caught.
    std::vector<uint8_t> report(data + at, data + at + take);
    decoder.DispatchReport(report.empty() ? nullptr : report.data(), report.size());
    at += take;
    const pi::ZPenDecodeState& s = decoder.State();
    Check(s.m_nPenId >= 0 && s.m_nPenId <= 255);
  }
  decoder.ReleasePenKeyFunc();
  Check(decoder.State().m_PenKeyFunc.EKFunc == 0);

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t half = size / 2;
  (void)pi::ChooseCurAppPath(text.substr(0, half), text.substr(half), "cur");
  return 0;
}
