// From a report leaving tablet-sim to the decoded, mapped sample in Penhost:
// a real tablet-sim process serves a tablet, the driver's user object finds
// and opens it through the simulated device backend, and each sample is
// timed where the tablet hands it to the pen pipeline, after the mapping
// steps the pipeline runs for it. 10 000 reports at 266 reports/s; target
// p99 under 1 ms and no report lost.
//
// Each report carries its own send time (the steady clock in microseconds,
// split over the 24-bit x and y) and its number (the pressure), so nothing
// has to be matched by order. The time is taken just before the command goes
// to tablet-sim's input, so the figure also holds tablet-sim's own command
// path: an upper bound of the time on the wire and in Penhost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/tests/displays_sim_desktop.h"
#include "penhost/input/pen_geometry.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/input/user.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/core/environment.h"
#include "platform/device/device_services.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"
#include "penhost/input/tests/quiet_tablet_hooks.h"

namespace pi = penhost::input;
namespace ps = penhost::settings;

namespace {

constexpr int kReports = 10000;
constexpr int kReportsPerSecond = 266;
constexpr int kWarmUpReports = 50;
constexpr const char* kModel = "NORVI_DEV07";
constexpr uint64_t kStampMask = (1ull << 48) - 1;
constexpr int kOpenLimitMs = 30000;
constexpr int kDrainLimitMs = 3000;

uint64_t NowUs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The tablet's hooks: a real mapping, and at the pen sample the mapping steps
// of the pipeline followed by the time stamp.
class LatencyHooks final : public devices_test::QuietTabletHooks {
 public:
  LatencyHooks(ps::ZEKeyCfg& cfg, ps::ZPenSettings& pen, platform::IDisplays& displays)
      : m_Cfg(cfg), m_Pen(pen), m_Displays(displays), m_LatencyUs(kReports + 1, -1) {}

  std::unique_ptr<pi::ZTabletMapping> CreateMapping(const pi::ZMappingDevice& device) override {
    return std::make_unique<pi::ZTabletMapping>(device, m_Cfg, m_Pen, m_Displays);
  }
  void InitAfterConnect(pi::ZTabletObj&) override { connected.store(true); }

  void HandlePenData(pi::ZTabletObj& tablet, pi::ZPenPacket& s) override {
    const uint64_t stamp = (uint64_t(uint32_t(s.x)) & 0xFFFFFF) | ((uint64_t(uint32_t(s.y)) & 0xFFFFFF) << 24);
    const uint32_t number = s.pressure;
    pi::ZTabletMapping* mapping = tablet.Mapping();
    if (mapping) {
      mapping->GetMapRects(m_App, m_Rects);
      mapping->ApplyCalibration(s.x, s.y);
      const auto& dev = mapping->Device();
      const pi::ZAreaCounts area = pi::TabletAreaCounts(dev.MaxX, dev.MaxY, {0.0f, 0.0f, 1.0f, 1.0f});
      pi::ZFraction f = pi::FractionInArea(s.x, s.y, area);
      s.pressure = mapping->MapPressure(0, m_App, s.pressure);
      const pi::ZRect& r = m_Rects.overrideOn ? m_Rects.overrideB : m_Rects.rectB;
      screenX = pi::CoordOnRect(r.left, r.right, f.fx, true);
      screenY = pi::CoordOnRect(r.top, r.bottom, f.fy, true);
    }
    const uint64_t latency = (NowUs() - stamp) & kStampMask;
    if (number == 0) {
      warmUp.fetch_add(1);
    } else if (number <= uint32_t(kReports)) {
      if (m_LatencyUs[number] < 0) m_LatencyUs[number] = int64_t(latency);
      arrived.fetch_add(1);
    }
  }

  // Read once the samples stopped arriving.
  const std::vector<int64_t>& LatencyUs() const { return m_LatencyUs; }

  std::atomic<bool> connected{false};
  std::atomic<int> warmUp{0};
  std::atomic<int> arrived{0};
  std::atomic<int32_t> screenX{0}, screenY{0};

 private:
  ps::ZEKeyCfg& m_Cfg;
  ps::ZPenSettings& m_Pen;
  platform::IDisplays& m_Displays;
  const std::string m_App = "/opt/painter/bin/painter-application";
  pi::ZMapRects m_Rects;
  std::vector<int64_t> m_LatencyUs;  // by report number; the read worker's only
};

std::string PenCommand(uint32_t number) {
  const uint64_t t = NowUs() & kStampMask;
  return "pen t1 x=" + std::to_string(t & 0xFFFFFF) + " y=" + std::to_string(t >> 24) +
         " p=" + std::to_string(number);
}

}  // namespace

static void BM_ReportToMappedSample(benchmark::State& state) {
  if (!std::getenv("PENSUITE_BIN_DIR")) setenv("PENSUITE_BIN_DIR", BENCH_BIN_DIR, 1);
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir dir;
  const auto simDir = dir.path() / "sim";
  std::filesystem::create_directories(simDir);

  displays_testing::SimDesktop desktop;
  desktop.WriteSame({{"DISPLAY1", {0, 0, 1920, 1080}, true}, {"DISPLAY2", {1920, 0, 4480, 1440}}});
  const auto cfgPath = dir.path() / "EKeySetting.dt";
  std::ofstream(cfgPath) << R"({"NORVI_DEV07": {"ScreenNum": 1, "MaxPressSensitivity": 3,
      "Ctr0X": 1000, "Ctr0Y": 500, "Ctr1X": 4000, "Ctr1Y": 4500, "Ctr2X": 7000, "Ctr2Y": 7600}})";
  ps::ZEKeyCfg cfg;
  cfg.LoadEKeyCfg(cfgPath);
  ps::ZPenSettings pen(cfg);
  ps::ZTabletDesc desc;
  const std::filesystem::path programDir = testing_support::BinPath("");
  if (!desc.LoadTabletCfg(programDir)) {
    state.SkipWithError("no data.rs beside the programs");
    return;
  }

  testing_support::TabletSimProcess sim(simDir);
  if (!sim.Started() || !sim.Command(std::string("plug t1 ") + kModel) || !sim.Command("rate t1 100000")) {
    state.SkipWithError("tablet-sim did not start");
    return;
  }

  auto devices = platform::CreateDeviceServices(platform::Environment{runtime.path(), simDir});
  LatencyHooks hooks(cfg, pen, desktop.displays());
  devices_test::NoForegroundWindows windows;
  pi::ZInputContext ctx{*devices, desc, hooks, windows, programDir};
  ctx.keyCfgReceived = true;  // command 1 has come
  auto user = std::make_unique<pi::ZUser>(ctx);
  user->Start();
  if (!testing_support::WaitUntil([&] { return hooks.connected.load(); }, kOpenLimitMs)) {
    state.SkipWithError("the tablet was not opened");
    return;
  }
  // The reader is in its loop, the application's rectangles and tables are cached.
  for (int i = 0; i < kWarmUpReports; ++i) sim.Send(PenCommand(0));
  testing_support::WaitUntil([&] { return hooks.warmUp.load() >= kWarmUpReports; }, kOpenLimitMs);

  for (auto _ : state) {
    const auto period = std::chrono::nanoseconds(1000000000 / kReportsPerSecond);
    auto next = std::chrono::steady_clock::now();
    for (uint32_t n = 1; n <= uint32_t(kReports); ++n) {
      std::this_thread::sleep_until(next);
      sim.Send(PenCommand(n));
      next += period;
    }
    testing_support::WaitUntil([&] { return hooks.arrived.load() >= kReports; }, kDrainLimitMs);
  }
  user->StopWorkers();
  user.reset();

  std::vector<int64_t> got;
  for (int64_t v : hooks.LatencyUs())
    if (v >= 0) got.push_back(v);
  std::sort(got.begin(), got.end());
  const int lost = kReports - int(got.size());
  const auto at = [&](double q) { return got.empty() ? 0.0 : double(got[size_t(q * double(got.size() - 1))]); };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = got.empty() ? 0.0 : double(got.back());
  state.counters["lost"] = lost;
  std::printf("input latency over %d reports at %d/s: median %.0f us, p99 %.0f us, max %.0f us, lost %d\n", kReports,
              kReportsPerSecond, at(0.5), at(0.99), got.empty() ? 0.0 : double(got.back()), lost);
}
BENCHMARK(BM_ReportToMappedSample)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
