// The live pen data window of the real penpanel on a private X server, the pen
// at 266 reports/s: tablet-sim draws one long stroke, the real penhost sends
// every sample as copied data, and the window (opened by its global hot key
// through XTest) shows them. Penpanel's CPU and wake-ups over 10 s, beside the
// floor: a plain Qt window of the same size taking the same copied data at the
// same rate, setting a label per sample and drawing a graph at 60 Hz.
// Target: within 1.5 x the floor's CPU.

#include <benchmark/benchmark.h>

#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/panel_app_world.h"
#include "bench/proc_stats.h"
#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "platform/window/endpoint.h"
#include "protocol/driver_link.h"

namespace {
using Clock = std::chrono::steady_clock;
using bench::kLimitMs;
using testing_support::WaitUntil;

constexpr int kRate = 266;
constexpr int kMeasureSeconds = 10;
constexpr int kPenDataMinWidth = 300;

struct Load {
  double cpuPercent = 0;
  double wakeupsPerSecond = 0;
};

Load Measure(pid_t pid) {
  const double cpu = ProcessCpuSeconds(pid);
  const Wakeups before = ProcessWakeups(pid);
  std::this_thread::sleep_for(std::chrono::seconds(kMeasureSeconds));
  const Wakeups after = ProcessWakeups(pid);
  return {(ProcessCpuSeconds(pid) - cpu) / kMeasureSeconds * 100.0,
          static_cast<double>(after.switches - before.switches) / kMeasureSeconds};
}

// The copied data Penhost sends for one sample.
std::vector<uint8_t> SampleBytes(int i) {
  Json::Value param(Json::objectValue);
  param["MaxX"] = 50800;
  param["MaxY"] = 31750;
  param["MaxP"] = 8191;
  param["X"] = 1000 + i % 30000;
  param["Y"] = 1000 + i % 20000;
  param["P"] = static_cast<int>(4000 + 3500 * std::sin(i / 40.0));
  param["AngleX"] = 0;
  param["AngleY"] = 0;
  param["PenID"] = 0;
  Json::Value msg(Json::objectValue);
  msg["cmd"] = protocol::kCopyLivePenData;
  msg["param"] = param;
  msg["MsgWnd"] = 0;
  const std::string text = foundation::json::ToStyled(msg);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

void BM_LivePenDataWindow(benchmark::State& state) {
  static bench::PanelAppWorld world;
  if (!world.Ready()) return state.SkipWithError("no Xvfb");
  if (!world.Tablets().Command("plug t1 NORVI_DEV07")) return state.SkipWithError("no tablet");
  for (auto _ : state) {
    auto panel = world.StartPanel(false);
    std::this_thread::sleep_for(std::chrono::seconds(4));  // Penhost up, the tablet connected
    world.Chord({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_p});
    std::optional<e2e::XWindowInfo> window;
    if (!WaitUntil([&] { return (window = world.WindowOf(panel->pid(), kPenDataMinWidth)).has_value(); }, kLimitMs))
      return state.SkipWithError("the pen data window did not open");
    // One stroke longer than the measurement, at the tablet's rate.
    world.Tablets().Command("stroke t1 2000 2000 40000 28000 n=" + std::to_string(kRate * (kMeasureSeconds + 6)));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Load panelLoad = Measure(panel->pid());
    world.Shoot(panel->pid(), kPenDataMinWidth, "bench_live_pen_data.png");
    world.Close(*panel);
    world.Tablets().Command("idle t1");

    const std::filesystem::path handleFile = world.Dir() / "floor.handle";
    std::filesystem::remove(handleFile);
    auto floor = world.StartFloor(
        {"pendata", handleFile.string(), std::to_string(window->width), std::to_string(window->height)});
    uint64_t handle = 0;
    WaitUntil([&] { return (std::ifstream(handleFile) >> handle) && handle != 0; }, kLimitMs);
    std::atomic<bool> stop{false};
    std::thread sender([&] {
      auto next = Clock::now();
      for (int i = 0; !stop; ++i) {
        platform::SendCopyData(handle, foundation::kSuiteMarker, foundation::kCopyKindToCfgWnd, SampleBytes(i), 1000);
        next += std::chrono::microseconds(1000000 / kRate);
        std::this_thread::sleep_until(next);
      }
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Load floorLoad = Measure(floor->pid());
    world.Shoot(floor->pid(), kPenDataMinWidth, "bench_live_pen_data_floor.png");
    stop = true;
    sender.join();
    floor->Kill(SIGTERM);
    floor->WaitExit(kLimitMs);

    state.counters["cpu_percent"] = panelLoad.cpuPercent;
    state.counters["wakeups_s"] = panelLoad.wakeupsPerSecond;
    state.counters["floor_cpu_percent"] = floorLoad.cpuPercent;
    state.counters["floor_wakeups_s"] = floorLoad.wakeupsPerSecond;
    state.counters["ratio"] = panelLoad.cpuPercent / std::max(1e-9, floorLoad.cpuPercent);
    bench::PrintBesideFloor("live pen data at 266/s: CPU", panelLoad.cpuPercent, floorLoad.cpuPercent, "%");
    bench::PrintBesideFloor("live pen data at 266/s: wake-ups", panelLoad.wakeupsPerSecond,
                            floorLoad.wakeupsPerSecond, "/s");
  }
  world.Tablets().Command("unplug t1");
}

}  // namespace

BENCHMARK(BM_LivePenDataWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
