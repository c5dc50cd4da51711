// Live pen data from Penhost to Penpanel's command bus: a real tablet-sim
// serves a tablet, the real penhost reads it and, asked for live pen data as
// the primary pen data window asks, sends every sample as copied data to
// Penpanel's main window endpoint; the endpoint, the message filter and the
// bus here are Penpanel's own. Each report carries its send time in x and y,
// so the figure runs from the report leaving for tablet-sim to the bus
// message "UpdatePrimaryPenData" delivered on the GUI thread: an upper bound
// of Penhost to the bus. 2 000 reports at 200 reports/s.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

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
#include "penpanel/app/cfg_wnd_endpoint.h"
#include "penpanel/app/native_msg.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/virtual_device.h"
#include "protocol/driver_link.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace {
namespace fs = std::filesystem;
using namespace penpanel;
using Clock = std::chrono::steady_clock;

constexpr int kReports = 2000;
constexpr int kReportsPerSecond = 200;
constexpr uint64_t kStampMask = (1ull << 48) - 1;
constexpr int kLimitMs = 30000;

uint64_t NowUs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

class Receiver : public foundation::ILocalMail {
 public:
  void OnRecvMail(int32_t, const foundation::ZBuffer& bytes) override {
    Json::Value mail;
    if (!foundation::json::Parse(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), mail)) return;
    QMetaObject::invokeMethod(qApp, [mail] { HandleDriverMail(mail); }, Qt::QueuedConnection);
  }
};

// Stamps the live samples as the bus delivers them; makes the listed tablet current.
class BusWatch : public ICmdMsgHandler {
 public:
  BusWatch() { Register(this, &CallHandlerOnCmdMsg); }
  ~BusWatch() override { Unregister(this); }
  void OnCmdMsg(QString name, const CmdMsgParam& param) override {
    if (name == QLatin1String("UpdatePrimaryPenData")) {
      const uint64_t x = static_cast<uint64_t>(foundation::json::GetInt64(param.jsParam, "X"));
      const uint64_t y = static_cast<uint64_t>(foundation::json::GetInt64(param.jsParam, "Y"));
      const uint64_t stamp = (x & 0xFFFFFF) | ((y & 0xFFFFFF) << 24);
      const int number = foundation::json::GetInt(param.jsParam, "P");
      if (number > 0 && number <= kReports && latencyUs[number] < 0)
        latencyUs[number] = static_cast<int64_t>((NowUs() - stamp) & kStampMask);
      ++samples;
    } else if (name == QLatin1String("UpDateDevList") && GetCurrentUuid().isEmpty()) {
      QStringList list;
      GetDeviceList(list);
      DeviceInfo info;
      if (!list.isEmpty() && GetDeviceInfo(list.front(), info)) SetCurrentDeviceByRecord(info);
    }
  }
  std::vector<int64_t> latencyUs = std::vector<int64_t>(kReports + 1, -1);
  int samples = 0;
};

void Pump(int ms) {
  QEventLoop loop;
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do loop.processEvents(QEventLoop::AllEvents, 1);
  while (Clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done() && Clock::now() < end) Pump(2);
  return done();
}

void BM_LivePenDataToBus(benchmark::State& state) {
  if (!std::getenv("PENSUITE_BIN_DIR")) setenv("PENSUITE_BIN_DIR", BENCH_BIN_DIR, 1);
  testing_support::TempDir dir;
  testing_support::ScopedRuntimeDir runtime;
  const fs::path sim = dir.path() / "sim";
  fs::create_directories(sim);
  std::ofstream(sim / "displays.json") << R"({"displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920,
    "height": 1080}], "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920,
    "bottom": 1080}, "primary": true}]})";
  // Its private data folder is Penhost's too.
  bench::CorePanelBench panel("panel_pen_data_bench", {});
  panel.App().StartCmdBus();
  BusWatch bus;
  Receiver receiver;
  TheLocalMail().CreateMail(GetCfgAppMailName(), &receiver);
  TheLocalMail().StartRecv();

  testing_support::TabletSimProcess tablets(sim);
  tablets.Command("plug t1 NORVI_DEV07");
  testing_support::ChildProcess penhost(fs::path(BENCH_BIN_DIR) / "penhost", {},
                                        {"PENSUITE_SIM_DIR=" + sim.string()}, dir.path() / "penhost.out");
  const int penhostPid = penhost.pid();
  CfgWndEndpoint endpoint("panel_pen_data_bench", [penhostPid] { return penhostPid; });
  SetMainWndHandle(endpoint.Handle());
  if (!testing_support::WaitUntil([] { return foundation::ZLocalMail::IsMailExist("NORVI_DriverMail"); }, kLimitMs))
    return state.SkipWithError("penhost did not open its mailbox");
  panel.App().MakeDriverLink();
  StartDriverLink();
  if (!PumpUntil([] { return !GetCurrentUuid().isEmpty(); }, kLimitMs))
    return state.SkipWithError("the tablet did not connect");
  SendDriverMsg(QLatin1String(protocol::kMsgShowPenData), Json::Value());
  // Penhost sends live data once it handled the request: hover until it does.
  if (!PumpUntil(
          [&] {
            tablets.Send("pen t1 x=100 y=100 p=0");
            return bus.samples > 0;
          },
          kLimitMs))
    return state.SkipWithError("no live pen data came");

  for (auto _ : state) {
    std::thread sender([&] {
      const auto period = std::chrono::microseconds(1000000 / kReportsPerSecond);
      auto next = Clock::now();
      for (int i = 1; i <= kReports; ++i) {
        const uint64_t t = NowUs() & kStampMask;
        tablets.Send("pen t1 x=" + std::to_string(t & 0xFFFFFF) + " y=" + std::to_string(t >> 24) +
                     " p=" + std::to_string(i));
        next += period;
        std::this_thread::sleep_until(next);
      }
    });
    PumpUntil([&] { return bus.latencyUs[kReports] >= 0; }, kLimitMs + kReports * 1000 / kReportsPerSecond);
    sender.join();
    Pump(200);
  }
  std::vector<double> us;
  for (int i = 1; i <= kReports; ++i)
    if (bus.latencyUs[i] >= 0) us.push_back(static_cast<double>(bus.latencyUs[i]));
  std::sort(us.begin(), us.end());
  if (us.empty()) return state.SkipWithError("no stamped sample reached the bus");
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  state.counters["lost"] = kReports - static_cast<double>(us.size());
  panel.App().EndDriverLink();
  TheLocalMail().StopRecv();
  SetMainWndHandle(0);
}

}  // namespace

BENCHMARK(BM_LivePenDataToBus)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
