// The real penpanel on a private X server: from its start to its main window
// shown and first painted (a first start, so the window stays for the feature
// guide) beside a plain Qt window of the same size, its resident memory once
// shown, and its CPU time and wake-ups at rest: in the tray after a first
// start, and with a tablet connected, the window hidden and shown (only the
// timers of the application and the driver link may wake it).
// Targets: painted within 1.5 x the floor, under 80 MB resident, at rest with
// a tablet at most 2 wake-ups/s hidden and 5 shown.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/panel_app_world.h"
#include "bench/proc_stats.h"

namespace {
using Clock = std::chrono::steady_clock;
using bench::kLimitMs;
using bench::kMainWindowMinWidth;
using testing_support::WaitUntil;

bench::PanelAppWorld& TheWorld() {
  static bench::PanelAppWorld world;
  return world;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Milliseconds from `start` until the process's window is mapped and until it is painted.
std::pair<double, double> WaitShownAndPainted(bench::PanelAppWorld& w, pid_t pid, Clock::time_point start) {
  double mapped = -1;
  while (MsSince(start) < kLimitMs) {
    if (mapped < 0 && w.Mapped(pid, kMainWindowMinWidth)) mapped = MsSince(start);
    if (mapped >= 0 && w.Painted(pid, kMainWindowMinWidth)) return {mapped, MsSince(start)};
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return {mapped, MsSince(start)};
}

// Penpanel's first start beside the floor's plain window of the same size, in turns.
void BM_StartToMainWindowShown(benchmark::State& state) {
  bench::PanelAppWorld& w = TheWorld();
  if (!w.Ready()) return state.SkipWithError("no Xvfb");
  std::vector<double> ms, painted, floorPainted;
  long rssKb = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto panel = w.StartPanel(true);
    const auto [shown, drawn] = WaitShownAndPainted(w, panel->pid(), start);
    ms.push_back(shown);
    painted.push_back(drawn);
    state.SetIterationTime(shown / 1000.0);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // Penhost started, the first ticks done
    rssKb = std::max(rssKb, ProcessStatusField(panel->pid(), "VmRSS"));
    w.Close(*panel);

    const auto floorStart = Clock::now();
    auto floor = w.StartFloor({"window"});
    floorPainted.push_back(WaitShownAndPainted(w, floor->pid(), floorStart).second);
    floor->Kill(SIGTERM);
    floor->WaitExit(kLimitMs);
  }
  state.counters["median_ms"] = Median(ms);
  state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["painted_ms"] = Median(painted);
  state.counters["floor_ms"] = Median(floorPainted);
  state.counters["ratio"] = Median(painted) / std::max(1e-9, Median(floorPainted));
  state.counters["rss_mb"] = rssKb / 1024.0;
  bench::PrintBesideFloor("start -> first painted main window (median)", Median(painted), Median(floorPainted), "ms");
}

// Wake-ups per second and CPU of the process over `seconds`.
void MeasureRest(benchmark::State& state, pid_t pid, int seconds, const std::string& prefix) {
  const double cpu = ProcessCpuSeconds(pid);
  const Wakeups before = ProcessWakeups(pid);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const Wakeups after = ProcessWakeups(pid);
  state.counters[prefix + "cpu_percent"] = (ProcessCpuSeconds(pid) - cpu) / seconds * 100.0;
  state.counters[prefix + "wakeups_s"] = static_cast<double>(after.switches - before.switches) / seconds;
  state.counters[prefix + "threads"] = after.threads;
}

void BM_AtRestInTheTray(benchmark::State& state) {
  bench::PanelAppWorld& w = TheWorld();
  if (!w.Ready()) return state.SkipWithError("no Xvfb");
  for (auto _ : state) {
    auto panel = w.StartPanel(true);
    WaitUntil([&] { return w.Mapped(panel->pid(), kMainWindowMinWidth); }, kLimitMs);
    // A second start hides it: the application then sits in the tray.
    w.ToggleMainWindow();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    MeasureRest(state, panel->pid(), 10, "");
    state.counters["rss_mb"] = ProcessStatusField(panel->pid(), "VmRSS") / 1024.0;
    w.Close(*panel);
  }
}

// A tablet connected, an installation that ran before (no guide): the window
// hidden (how an ordinary start ends), then shown. The floor is 0 wake-ups.
void BM_AtRestWithTablet(benchmark::State& state) {
  bench::PanelAppWorld& w = TheWorld();
  if (!w.Ready()) return state.SkipWithError("no Xvfb");
  if (!w.Tablets().Command("plug t1 NORVI_DEV07")) return state.SkipWithError("no tablet");
  for (auto _ : state) {
    auto panel = w.StartPanel(false);
    // Penhost started, the tablet found and the window gone to the tray.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    MeasureRest(state, panel->pid(), 10, "hidden_");
    w.ToggleMainWindow();
    WaitUntil([&] { return w.Painted(panel->pid(), kMainWindowMinWidth); }, kLimitMs);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    MeasureRest(state, panel->pid(), 10, "shown_");
    w.Close(*panel);
  }
  w.Tablets().Command("unplug t1");
}

// A first start with a tablet: the user closes the feature guide and leaves
// the window shown, then hides it. Nothing the user cannot see may run.
void BM_AtRestAfterTheGuide(benchmark::State& state) {
  constexpr int kCardW = 762, kCardH = 502, kFrameW = 990, kFrameH = 660;  // the guide's card in the window's frame
  bench::PanelAppWorld& w = TheWorld();
  if (!w.Ready()) return state.SkipWithError("no Xvfb");
  if (!w.Tablets().Command("plug t2 NORVI_DEV07")) return state.SkipWithError("no tablet");
  for (auto _ : state) {
    auto panel = w.StartPanel(true);
    WaitUntil([&] { return w.Painted(panel->pid(), kMainWindowMinWidth); }, kLimitMs);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the guide shown, the tablet connected
    if (const auto main = w.WindowOf(panel->pid(), kMainWindowMinWidth)) {
      const int cardLeft = main->x + 5 + (kFrameW - kCardW) / 2;
      const int cardTop = main->y + 5 + (kFrameH - kCardH) / 2;
      w.Click(cardLeft + kCardW - 20, cardTop + 14);  // the guide's close button
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    w.Shoot(panel->pid(), kMainWindowMinWidth, "bench_rest_after_guide.png");
    MeasureRest(state, panel->pid(), 10, "shown_");
    w.ToggleMainWindow();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    MeasureRest(state, panel->pid(), 10, "hidden_");
    w.Close(*panel);
  }
  w.Tablets().Command("unplug t2");
}

}  // namespace

BENCHMARK(BM_StartToMainWindowShown)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtRestInTheTray)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AtRestWithTablet)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AtRestAfterTheGuide)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
