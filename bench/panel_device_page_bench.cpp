// The device pages, offscreen, with the real store in a private data folder
// and the packs of the build.
//
// BM_SwitchToDevicePage: switching to the device detail page with a
// connected device: the page's refresh for the device ("DevConnected":
// application row, selector, pen list), the tab switch and the synchronous
// paint of the window. Target: under 50 ms to painted.
//
// BM_ForgedMailBurst: the device proxy and the device list page with one
// tablet shown take bursts of forged driver mail, as a process posing as
// Penhost can send them: a device list of 1000 devices and tablet information
// for each, then the real list. After 5 bursts that fill the caches, 20
// more; the resident memory (VmRSS) before, at its largest during, and after
// them once the deferred deletions ran. Target: after within 5 MB of before.
// Under the sanitizers, run with ASAN_OPTIONS=quarantine_size_mb=0, else the
// freed memory the sanitizer holds back counts too.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/panel_bench_app.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/widgets/desktop.h"
#include "bench/proc_stats.h"
#include "foundation/json_helpers.h"

namespace {

using namespace penpanel;

constexpr double kTargetMs = 50.0;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void Deliver() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// The application, loaded as its start-up loads it, once for the process.
struct PageApp {
  PageApp() { panel.App().StartCmdBus(); }
  static inline int argc = 1;
  static inline char name[] = "panel_device_page_bench";
  static inline char* argv[] = {name, nullptr};
  QApplication app{argc, argv};
  QtDesktop desktop;
  bench::PanelBenchApp panel{desktop, {}};
};
PageApp* g_App = nullptr;

void BM_SwitchToDevicePage(benchmark::State& state) {
  // The device proxy, before any page as in the application; it goes first.
  g_App->panel.App().MakeDriverLink();

  {
    auto tabs = std::make_unique<QTabWidget>();
    tabs->resize(990, 620);
    auto* list = new ZDevListPage(*tabs, nullptr);
    auto* detail = new ZDevDetailPage(g_App->panel.App().Services(), *tabs, nullptr);
    tabs->addTab(list, QStringLiteral("DevListPage"));
    tabs->addTab(detail, QStringLiteral("DevDetailPage"));
    tabs->show();

    Json::Value info(Json::objectValue);
    info["UUID"] = "bench-1";
    info["sDevType"] = "NORVI_DEV15";
    info["sProductName_Abroad"] = "NORVI Demo Wireless Tablet L";
    GetDriverLink().OnNewDevice(info);
    DeviceInfo dev;
    dev.FromJson(info);
    GetDriverLink().SetCurrentDevice(dev);
    Deliver();

    double worst = 0, total = 0, refresh = 0, cpu = 0;
    int runs = 0;
    for (auto _ : state) {
      tabs->setCurrentIndex(0);
      tabs->repaint();
      QElapsedTimer clock;
      clock.start();
      const double cpuStart = ThreadCpuMs();
      DispatchCmdMsg(QStringLiteral("DevConnected"), CmdMsgParam{});
      refresh += static_cast<double>(clock.nsecsElapsed()) / 1e6;
      tabs->setCurrentIndex(1);
      tabs->repaint();
      const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      cpu += ThreadCpuMs() - cpuStart;
      state.SetIterationTime(ms / 1000.0);
      worst = std::max(worst, ms);
      total += ms;
      ++runs;
      Deliver();
    }
    const double mean = runs ? total / runs : 0;
    state.counters["mean_ms"] = mean;
    state.counters["worst_ms"] = worst;
    state.counters["refresh_ms"] = runs ? refresh / runs : 0;
    state.counters["cpu_ms"] = runs ? cpu / runs : 0;
    std::printf("switch to the device page, refreshed and painted: mean %.2f ms (bus refresh %.2f ms, GUI thread CPU %.2f ms), worst %.2f ms over %d runs (target %.0f ms)\n",
                mean, runs ? refresh / runs : 0, runs ? cpu / runs : 0, worst, runs, kTargetMs);
    tabs.reset();
    Deliver();
  }
  g_App->panel.App().EndDriverLink();
}
BENCHMARK(BM_SwitchToDevicePage)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

Json::Value Mail(const std::string& text) {
  Json::Value v;
  foundation::json::Parse(text, v);
  return v;
}

std::string TabletMail(const std::string& uuid) {
  return R"({"cmd":258,"param":{"UUID":")" + uuid +
         R"(","sDevType":"NORVI_DEV15","maxX":50800,"maxY":31750,"sProductName_Abroad":"Forged"}})";
}

std::string ListMail(const std::vector<std::string>& uuids) {
  std::string devs;
  for (const std::string& u : uuids) devs += std::string(devs.empty() ? "" : ",") + R"({"UUID":")" + u + R"(","sDevType":"NORVI_DEV15"})";
  return R"({"cmd":257,"param":{"devs":[)" + devs + "]}}";
}

double RssMb() { return static_cast<double>(StatusField("/proc/self/status", "VmRSS")) / 1024.0; }

void BM_ForgedMailBurst(benchmark::State& state) {
  constexpr int kBursts = 20;
  constexpr int kForged = 1000;
  constexpr int kWarmBursts = 5;
  g_App->panel.App().MakeDriverLink();
  double before = 0, largest = 0, after = 0;
  {
    auto tabs = std::make_unique<QTabWidget>();
    tabs->resize(990, 620);
    auto* list = new ZDevListPage(*tabs, nullptr);
    tabs->addTab(list, QStringLiteral("DevListPage"));
    tabs->show();
    std::vector<std::string> forged;
    for (int i = 0; i < kForged; ++i) forged.push_back("forged-" + std::to_string(i));
    const Json::Value forgedList = Mail(ListMail(forged));
    std::vector<Json::Value> tablets;
    for (const std::string& uuid : forged) tablets.push_back(Mail(TabletMail(uuid)));
    const Json::Value realList = Mail(ListMail({"real-1"}));
    const Json::Value realTablet = Mail(TabletMail("real-1"));
    // One burst: the forged list and its tablets, then the real list and tablet.
    const auto burst = [&] {
      GetDriverLink().OnDriverMail(forgedList);
      for (const Json::Value& t : tablets) {
        GetDriverLink().OnDriverMail(t);
        Deliver();
      }
      tabs->repaint();
      largest = std::max(largest, RssMb());
      GetDriverLink().OnDriverMail(realList);
      GetDriverLink().OnDriverMail(realTablet);
      Deliver();
      tabs->repaint();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      largest = std::max(largest, RssMb());
    };
    GetDriverLink().OnDriverMail(realList);
    GetDriverLink().OnDriverMail(realTablet);
    Deliver();
    tabs->repaint();
    // The first bursts fill what every later one finds filled (font and glyph
    // caches, the picture, the allocator's free lists).
    for (int b = 0; b < kWarmBursts; ++b) burst();
    before = largest = RssMb();
    for (auto _ : state) {
      for (int b = 0; b < kBursts; ++b) burst();
    }
    Deliver();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    after = RssMb();
    std::printf("forged mail: %d bursts of a %d-device list and its tablets: resident %.1f MB before, %.1f MB at "
                "most, %.1f MB after (%+.1f MB; %d cell(s) shown)\n",
                kBursts, kForged, before, largest, after, after - before, list->CellCount());
    tabs.reset();
    Deliver();
  }
  g_App->panel.App().EndDriverLink();
  state.counters["rss_before_mb"] = before;
  state.counters["rss_largest_mb"] = largest;
  state.counters["rss_after_mb"] = after;
}
BENCHMARK(BM_ForgedMailBurst)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  PageApp app;
  g_App = &app;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
