// Switching to the device detail page with a connected device: the page's
// refresh for the device ("DevConnected": application row, selector, pen
// list), the tab switch and the synchronous paint of the window, offscreen,
// with the real store in a private data folder and the packs of the build.
// Target: under 50 ms to painted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "penpanel/base/app_cfg.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/log_file.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/model/settings.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/ekey_store.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/net_img.h"
#include "penpanel/widgets/desktop.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/log_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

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

void BM_SwitchToDevicePage(benchmark::State& state) {
  testing_support::TempDir home;
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path().string()));
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!std::getenv("PENSUITE_BIN_DIR")) setenv("PENSUITE_BIN_DIR", BENCH_BIN_DIR, 1);
  int argc = 1;
  char name[] = "panel_device_page_bench";
  char* argv[] = {name, nullptr};
  InstalledLogFile logFile;
  InstalledResPack resPack;
  InstalledDataPack dataPack;
  InstalledModel model;
  QApplication app(argc, argv);
  InstalledCmdSender cmdBus;
  InstalledLocalMail mail;
  InstalledUser user;
  InstalledDownLoader downloader;
  InstalledNetImgDownLoadCenter pictures;
  OpenSkinPack(QString::fromStdString(testing_support::BinPath("Res.rs").string()));
  LoadAppCfg(GetSkinJson(QLatin1String(kAppCfgEntry)));
  UseAppCfgMailNames();
  LoadSettings();
  SetSkinFolder(SkinFolderFor(GetSkin()));
  SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
  TheDataPack().Open(QString::fromStdString(testing_support::BinPath("data.rs").string()));
  LoadTabletCfgFile();
  LoadTabletLayoutFile();
  LoadEKeySetting();
  // The device proxy, before any page as in the application; it goes first.
  InstalledDriverLink link;

  {
    QtDesktop desktop;
    auto tabs = std::make_unique<QTabWidget>();
    tabs->resize(990, 620);
    auto* list = new ZDevListPage(*tabs, nullptr);
    // The process's own services, as this program set them up above.
    const PanelServices services{TheLogFile(),    TheResPack(), TheDataPack(),   TheModel(),
                                 TheLocalMail(), TheUser(),   TheDownLoader(), TheNetImgDownLoadCenter(), desktop};
    auto* detail = new ZDevDetailPage(services, *tabs, nullptr);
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
}
BENCHMARK(BM_SwitchToDevicePage)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
