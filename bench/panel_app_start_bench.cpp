// The real penpanel on a private X server: from its start to its main window
// shown (a first start, so the window stays for the feature guide), its
// resident memory once shown, and its CPU time at rest with the window hidden
// (only the timers of the application and the driver link wake it).
// Targets: shown within 300 ms, under 80 MB resident.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/proc_stats.h"
#include "foundation/local_mail.h"
#include "tests/e2e/program_folder.h"
#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::WaitUntil;

constexpr int kLimitMs = 20000;
constexpr int kMainWindowMinWidth = 900;

struct World {
  testing_support::TempDir dir;
  testing_support::ScopedRuntimeDir runtime;
  std::unique_ptr<e2e::ProgramFolder> programs;
  std::unique_ptr<e2e::XSession> x;
  int run = 0;

  World() {
    if (!std::getenv("PENSUITE_BIN_DIR")) setenv("PENSUITE_BIN_DIR", BENCH_BIN_DIR, 1);
    programs = std::make_unique<e2e::ProgramFolder>(std::vector<std::string>{"penpanel", "penhost"}, false);
    x = std::make_unique<e2e::XSession>(dir.path() / "xvfb.log");
    e2e::WriteSimDesktop(dir.path() / "sim");
    setenv("PENSUITE_SIM_DIR", (dir.path() / "sim").c_str(), 1);
    setenv("DISPLAY", x->Name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  // A fresh user data folder: every start is a first start.
  std::unique_ptr<testing_support::ChildProcess> Start() {
    const fs::path home = dir.path() / ("home" + std::to_string(++run));
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    return std::make_unique<testing_support::ChildProcess>(programs->Program("penpanel"), std::vector<std::string>{});
  }
  bool Shown(pid_t pid) {
    for (const e2e::XWindowInfo& w : x->WindowsOf(pid))
      if (w.width >= kMainWindowMinWidth) return true;
    return false;
  }
  void Close(testing_support::ChildProcess& panel) {
    foundation::ZLocalMail mail(1u << 20);
    WaitUntil([&] { return mail.SendMail("NORVI_CfgAppMail", R"({"cmd":760001})", 666) == "Success"; }, kLimitMs);
    panel.WaitExit(kLimitMs);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_StartToMainWindowShown(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.x->Ready()) return state.SkipWithError("no Xvfb");
  std::vector<double> ms;
  long rssKb = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto panel = w.Start();
    while (!w.Shown(panel->pid()) && Clock::now() - start < std::chrono::milliseconds(kLimitMs))
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ms.push_back(elapsed);
    state.SetIterationTime(elapsed / 1000.0);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // Penhost started, the first ticks done
    rssKb = std::max(rssKb, ProcessStatusField(panel->pid(), "VmRSS"));
    w.Close(*panel);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  state.counters["rss_mb"] = rssKb / 1024.0;
}

void BM_AtRestInTheTray(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.x->Ready()) return state.SkipWithError("no Xvfb");
  for (auto _ : state) {
    auto panel = w.Start();
    WaitUntil([&] { return w.Shown(panel->pid()); }, kLimitMs);
    // A second start hides it: the application then sits in the tray.
    testing_support::ChildProcess(w.programs->Program("penpanel"), {}).WaitExit(kLimitMs);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu = ProcessCpuSeconds(panel->pid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    state.counters["cpu_percent"] = (ProcessCpuSeconds(panel->pid()) - cpu) / 10.0 * 100.0;
    state.counters["rss_mb"] = ProcessStatusField(panel->pid(), "VmRSS") / 1024.0;
    w.Close(*panel);
  }
}

}  // namespace

BENCHMARK(BM_StartToMainWindowShown)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtRestInTheTray)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
