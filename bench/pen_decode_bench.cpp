// One pen report from the bytes to a point on the screen: decode, the
// tablet's cached rectangles for the application, calibration, the position
// on the used tablet area with rotation, pressure through the pen's table,
// and the coordinate on the mapped rectangle. Target: under 200 ns median,
// and no allocation per report (the "allocs/report" counter must read 0).

#include "bench/alloc_count.h"
#include "foundation/tests/displays_sim_desktop.h"
#include "penhost/input/input_report.h"
#include "penhost/input/key_report_handler.h"
#include "penhost/input/pen_geometry.h"
#include "penhost/input/report_decoder.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "protocol/tablet_report.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace pi = penhost::input;
namespace pr = protocol::report;
namespace ps = penhost::settings;

namespace {

constexpr const char* kModel = "ABC_M01";
constexpr int32_t kMaxX = 44000;
constexpr int32_t kMaxY = 26000;
constexpr uint32_t kMaxP = 8191;

// The pen pipeline's mapping steps, as they run per sample.
class MapHost final : public pi::IPenReportHost, public pi::ZNoKeyReports {
 public:
  explicit MapHost(pi::ZTabletMapping& mapping) : m_Mapping(mapping) {}

  void SendTrace(std::string_view) override {}
  void OnPenIdChanged(int) override {}
  void DoKeyFunc(const ps::ZKeyFunc&, int, bool) override {}
  void DoPenKeyDown(int, int) override {}
  bool HasPenKeyFunc(int, int, ps::ZKeyFunc&) override { return false; }
  int GetPenKeyIndex(int) override { return -1; }
  void HandlePenData(pi::ZPenPacket& s) override {
    m_Mapping.GetMapRects(m_App, m_Rects);
    m_Mapping.ApplyCalibration(s.x, s.y);
    pi::ZFraction f = pi::FractionInArea(s.x, s.y, m_Area);
    pi::RotateFraction(pi::kRotate90, f, s.tiltX, s.tiltY);
    s.pressure = m_Mapping.MapPressure(state->m_nPenId, m_App, s.pressure);
    const pi::ZRect& r = m_Rects.overrideOn ? m_Rects.overrideB : m_Rects.rectB;
    x = pi::CoordOnRect(r.left, r.right, f.fx, true);
    y = pi::CoordOnRect(r.top, r.bottom, f.fy, true);
    state->m_nLastOutPressure = s.pressure;
  }


  pi::ZPenDecodeState* state = nullptr;  // the decoder's
  int32_t x = 0, y = 0;

 private:
  pi::ZTabletMapping& m_Mapping;
  const std::string m_App = "/opt/painter/bin/painter-application";  // longer than any small-string buffer
  const pi::ZAreaCounts m_Area = pi::TabletAreaCounts(kMaxX, kMaxY, {0.05f, 0.05f, 0.95f, 0.95f});
  pi::ZMapRects m_Rects;
};

}  // namespace

static void BM_DecodeAndMapPenReport(benchmark::State& state) {
  testing_support::TempDir dir;
  displays_testing::SimDesktop desktop;
  desktop.WriteSame({{"DISPLAY1", {0, 0, 1920, 1080}, true}, {"DISPLAY2", {1920, 0, 4480, 1440}}});
  const auto path = dir.path() / "EKeySetting.dt";
  std::ofstream(path) << R"({"ABC_M01": {"ScreenNum": 1, "MaxPressSensitivity": 3,
      "CalibrateParam": [1001, 3, -40, -2, 998, 25, 1000],
      "Ctr0X": 1000, "Ctr0Y": 500, "Ctr1X": 4000, "Ctr1Y": 4500, "Ctr2X": 7000, "Ctr2Y": 7600,
      "ScreenData": {"DefaultSetting": {"1": {"ScreenMapAreaLeft": 0.1, "ScreenMapAreaRight": 0.9}}}}})";
  ps::ZEKeyCfg cfg;
  cfg.LoadEKeyCfg(path);
  ps::ZPenSettings pen(cfg);
  pi::ZTabletMapping mapping({kModel, "M01", kMaxX, kMaxY, kMaxP}, cfg, pen, desktop.displays());
  if (!mapping.ApplyDevCfg({}, 0)) {
    state.SkipWithError("mapping could not be applied");
    return;
  }
  MapHost host(mapping);
  pi::ZReportDecoder decoder(pi::ZDecodeDevice{"ABC", "M01"}, host, host);
  host.state = &decoder.State();

  uint8_t report[pr::kUsbReportSize] = {pr::kReportId, pr::kKindPenPressure};
  uint32_t i = 0;
  // Warm the application's cache and the pen's tables.
  decoder.DispatchReport(report, sizeof report);
  const uint64_t allocsBefore = AllocCount();
  for (auto _ : state) {
    const uint32_t x = (i * 97) % kMaxX, yv = (i * 61) % kMaxY, p = (i * 13) % kMaxP;
    report[2] = uint8_t(x);
    report[3] = uint8_t(x >> 8);
    report[8] = uint8_t(x >> 16);
    report[4] = uint8_t(yv);
    report[5] = uint8_t(yv >> 8);
    report[9] = uint8_t(yv >> 16);
    report[6] = uint8_t(p);
    report[7] = uint8_t(p >> 8);
    report[10] = uint8_t(i);
    decoder.DispatchReport(report, sizeof report);
    benchmark::DoNotOptimize(host.x);
    benchmark::DoNotOptimize(host.y);
    ++i;
  }
  state.counters["allocs/report"] =
      benchmark::Counter(double(AllocCount() - allocsBefore) / double(std::max<uint32_t>(i, 1)));
}
BENCHMARK(BM_DecodeAndMapPenReport);

BENCHMARK_MAIN();
