#include "penpanel/app/tests/app_fixture.h"

#include "penpanel/app/tests/test_services.h"

#include "penpanel/app/app_services.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/widgets/skin_lookup.h"
#include "tests/support/child_process.h"

#include <QApplication>

namespace penpanel::testing {
namespace {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_Home = std::make_unique<testing_support::TempDir>();
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_Home->path().string()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "penpanel_app_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QApplication>(argc, argv);
    StartTestServices();
    StartTestCmdBus();
    OpenSkinPack(QString::fromStdString(testing_support::BinPath("Res.rs").string()));
    LoadAppCfg(GetSkinJson(QLatin1String(kAppCfgEntry)));
    UseAppCfgMailNames();
    LoadSettings();
    SetSkinFolder(SkinFolderFor(GetSkin()));
    SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
    TheDataPack().Open(QString::fromStdString(testing_support::BinPath("data.rs").string()));
    LoadTabletCfgFile();
    LoadTabletLayoutFile();
  }
  void TearDown() override {
    EndTestServices();
    m_App.reset();
    m_Home.reset();
  }

 private:
  std::unique_ptr<testing_support::TempDir> m_Home;
  std::unique_ptr<QApplication> m_App;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

void AppTest::SetUp() {
  m_Bus = std::make_unique<BusRecorder>();
  // Each test has its own device proxy, made before any page as the start-up makes it.
  StartTestAppServices().MakeDriverLink();
}

void AppTest::TearDown() {
  StartTestAppServices().EndDriverLink();
  PumpEvents();
  // The pages containers handed to deleteLater go before the test's desktop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_Bus.reset();
}

}  // namespace penpanel::testing
