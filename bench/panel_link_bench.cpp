// Penpanel's driver link with the real penhost: how long a page's setting
// change takes to be applied by Penhost (the save, "UIConfigChanged" on the
// bus, command 4 through Penhost's mailbox; a command 42 behind it is answered
// once command 4 was handled), and what the idle proxy costs.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "bench/panel_bench_app.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/virtual_device.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace penpanel;
using Clock = std::chrono::steady_clock;

// Atomic because the mail callback counts up while the benchmark loop reads.
std::atomic<int> g_Answers{0};

class Receiver : public foundation::ILocalMail {
 public:
  // The answer is counted right here, without waiting for the event loop. Handling is queued to
  // the application's thread instead, with the mail copied into the lambda because `bytes` belongs
  // to the caller.
  void OnRecvMail(int32_t, const foundation::ZBuffer& bytes) override {
    Json::Value mail;
    if (foundation::json::Parse(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), mail) &&
        mail["cmd"].asInt() == 277)
      ++g_Answers;
    QMetaObject::invokeMethod(qApp, [mail] { HandleDriverMail(mail); }, Qt::QueuedConnection);
  }
};

// User plus system time of all threads of this process; the penhost child is not included.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for about `ms` milliseconds. The short sleep in each round keeps the wait
// from spinning, at the price of overshooting a little.
void Pump(int ms) {
  QEventLoop loop;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    loop.processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Member order matters: penhost is declared after the folders it uses, so it is destroyed before
// they are.
struct World {
  testing_support::ScopedRuntimeDir runtime;
  // Its private data folder is Penhost's too.
  bench::CorePanelBench panel{"panel_link_bench", {}};
  testing_support::TempDir dir;
  Receiver receiver;
  std::unique_ptr<testing_support::ChildProcess> penhost;
  bool ready = false;

  World() {
    const fs::path sim = dir.path() / "sim";
    fs::create_directories(sim);
    std::ofstream(sim / "displays.json") << R"({"displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920,
      "height": 1080}], "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920,
      "bottom": 1080}, "primary": true}]})";
    panel.App().StartCmdBus();
    // Our mailbox is open and receiving before penhost starts, so its first mail has somewhere to
    // go.
    TheLocalMail().CreateMail(GetCfgAppMailName(), &receiver);
    TheLocalMail().StartRecv();
    penhost = std::make_unique<testing_support::ChildProcess>(
        fs::path(BENCH_BIN_DIR) / "penhost", std::vector<std::string>{},
        std::vector<std::string>{"PENSUITE_SIM_DIR=" + sim.string()});
    // If the mailbox does not appear in time, ready stays false and both benchmarks skip with an
    // error.
    ready = testing_support::WaitUntil([] { return foundation::ZLocalMail::IsMailExist("NORVI_DriverMail"); });
    panel.App().MakeDriverLink();
    StartDriverLink();
    DeviceInfo dev;
    dev.uuid = "bench-device";
    dev.modelCode = "NORVI_DEV07";
    SetCurrentDeviceInfo(dev);
    // Lets the mail and events of the start settle, so they do not fall into the first
    // measurement.
    Pump(500);
  }
};

World* g_World = nullptr;

// Made on first use and held by a plain pointer, so that main can take it down in a fixed order
// rather than leave it to static destruction.
World& TheWorld() {
  if (!g_World) g_World = new World;
  return *g_World;
}

void BM_SettingChangeAppliedByPenhost(benchmark::State& state) {
  if (!TheWorld().ready) return state.SkipWithError("penhost did not open its mailbox");
  std::vector<double> ms;
  int key = 0;
  for (auto _ : state) {
    // Taken before the save, so only an answer arriving after this point ends the wait.
    const int before = g_Answers;
    const auto start = Clock::now();
    sKeyFunc rec;
    rec.EKFunc = kFuncCombo;
    rec.CombKeyMask = kModCtrl;
    // The key changes on every round, so each save differs from the one before: the first gives
    // 66, the 25th 90, and the 26th wraps round to 65.
    rec.Keys = {65 + (++key % 26)};
    SetExpressKeyFunc("HKey0", rec);
    QCoreApplication::processEvents();  // the bus delivers "UIConfigChanged": command 4
    SendVimulti();                      // command 42 behind it
    while (g_Answers == before && Clock::now() - start < std::chrono::seconds(5)) Pump(1);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ms.push_back(elapsed);
    state.SetIterationTime(elapsed / 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  // With 40 rounds the index is 40 * 99 / 100 = 39, the slowest round; the median above is index
  // 20 of the sorted times.
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Reports CPU time as a share of one core over 6 seconds: 0.03 s used gives 0.5 percent.
void BM_ProxyIdle(benchmark::State& state) {
  if (!TheWorld().ready) return state.SkipWithError("penhost did not open its mailbox");
  for (auto _ : state) {
    const double cpu = CpuSeconds();
    QEventLoop loop;  // waits without polling: the CPU counted is the proxy's and the mail threads'
    QTimer::singleShot(6000, &loop, &QEventLoop::quit);
    loop.exec();
    state.counters["cpu_percent"] = (CpuSeconds() - cpu) / 6.0 * 100.0;
  }
}

}  // namespace

// Manual time makes the reported figure the one passed to SetIterationTime.
BENCHMARK(BM_SettingChangeAppliedByPenhost)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProxyIdle)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Null when no benchmark that ran needed the world, for example under a filter that matches
  // none.
  if (g_World) {
    // The proxy ends before the mail client stops, as at the application's exit.
    g_World->panel.App().EndDriverLink();
    // The receiver is a member of the world, so receiving has to stop before the delete; a later
    // mail would reach a destroyed object.
    TheLocalMail().StopRecv();
    delete g_World;  // penhost goes with it
  }
  benchmark::Shutdown();
  return 0;
}
