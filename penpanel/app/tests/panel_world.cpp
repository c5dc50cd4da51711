#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/app_services.h"
#include "penpanel/app/main_window.h"
#include "penpanel/app/startup.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/app/tests/test_services.h"
#include "platform/system/process.h"
#include "protocol/driver_link.h"
#include "platform/system/process_list.h"
#include "tests/e2e/injected_log.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <fstream>

namespace penpanel::testing {
namespace {

namespace fs = std::filesystem;

// One application and one user data home per test program: the application
// fixes its data folder at first use.
class WorldEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_Home = std::make_unique<testing_support::TempDir>();
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_Home->path().string()));
    // The application reads its displays once, from the simulated desktop of the first use.
    m_Sim = std::make_unique<testing_support::TempDir>();
    qputenv("PENSUITE_SIM_DIR", QByteArray::fromStdString((m_Sim->path() / "sim").string()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "penpanel_world_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override {
    EndTestServices();
    m_App.reset();
    m_Home.reset();
    m_Sim.reset();
  }

 private:
  std::unique_ptr<testing_support::TempDir> m_Home;
  std::unique_ptr<testing_support::TempDir> m_Sim;
  std::unique_ptr<QApplication> m_App;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

fs::path DataHome() { return fs::path(qgetenv("XDG_DATA_HOME").toStdString()); }

}  // namespace

void PanelWorld::SetUp() {
  m_Desktop = FakeDesktop();
  // Each test starts with an empty user data folder and a fresh simulated desktop.
  // A program without the test environment (a benchmark) has the test's own.
  if (qEnvironmentVariableIsEmpty("PENSUITE_SIM_DIR"))
    qputenv("PENSUITE_SIM_DIR", QByteArray::fromStdString((m_Dir.path() / "sim").string()));
  m_SimDir = fs::path(qgetenv("PENSUITE_SIM_DIR").toStdString());
  std::error_code ec;
  fs::remove_all(m_SimDir, ec);
  e2e::WriteSimDesktop(m_SimDir);
  // One set of services per test program, as one process has one; the last
  // test's save may still be writing its copy into the folder: it ends first.
  StartTestServices();
  ResetEKeyStore();
  for (const auto& entry : fs::directory_iterator(DataHome(), ec)) fs::remove_all(entry.path(), ec);
  m_Programs = std::make_unique<e2e::ProgramFolder>(std::vector<std::string>{"penhost"});
  SetAppDirPath(QString::fromStdString(m_Programs->path().string()));
  m_Sim = std::make_unique<testing_support::TabletSimProcess>(m_SimDir);
  ASSERT_TRUE(m_Sim->Started());
  m_Bus = std::make_unique<BusRecorder>();
}

void PanelWorld::TearDown() {
  StopPanel();
  m_Bus.reset();
  m_Sim.reset();
  // A Penhost the driver link did not end (a failed test) goes with the folder.
  std::error_code ec;
  for (const platform::ProcessEntry& p : platform::ListProcesses()) {
    const std::string image = platform::GetProcessImagePath(p.pid);
    if (!image.empty() && fs::equivalent(image, m_Programs->Program("penhost"), ec)) (void)platform::KillProcess(p.pid);
  }
  SetAppDirPath(QString());
}

bool PanelWorld::StartPanel(int skin) {
  const fs::path brandData = DataHome() / "NORVI" / "data";
  std::error_code ec;
  fs::create_directories(brandData, ec);
  const fs::path settings = brandData / "Setting.json";
  if (!fs::exists(settings)) std::ofstream(settings) << R"({"IsFirstInstall": false, "Skin": )" << skin << "}";
  // A fresh application, as a new process makes one; the bus recorder keeps what it heard.
  std::vector<BusRecord> heard = std::move(m_Bus->records);
  m_Bus.reset();
  AppServices& app = StartLoadedTestApp(QString::fromStdString(m_Programs->path().string()));
  m_Bus = std::make_unique<BusRecorder>();
  m_Bus->records = std::move(heard);
  if (!app.Loaded()) return false;
  m_ServicesLoaded = true;
  app.MakeDriverLink();
  StartTestCmdBus();
  m_Window = std::make_unique<MainWindow>(StartTestServices());
  m_Window->slideMs = 0;
  m_Window->Init();
  return true;
}

void PanelWorld::StopPanel() {
  if (m_ServicesLoaded) EndAppServices(StartTestAppServices());
  m_ServicesLoaded = false;
  m_Window.reset();
  PumpEvents();
  // The pages the window's containers handed to deleteLater go before the test's desktop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // What a new process would not remember.
  ClearCurrentDeviceInfo();
}

bool PanelWorld::ShowDevicePage() {
  if (!m_Window || GetCurrentUuid().isEmpty()) return false;
  if (!m_Window->isVisible()) m_Window->ShowWnd();
  if (m_Window->CurrentPage() != kPageDevDetail) {
    CmdMsgParam p;
    p.jsParam["UUID"] = GetCurrentUuid().toStdString();
    PostCmdMsg(QStringLiteral("SwitchDev"), p);
  }
  return PumpUntil([&] { return m_Window->CurrentPage() == kPageDevDetail; });
}

bool PanelWorld::Sim(const std::string& command) { return m_Sim->Command(command); }

bool PanelWorld::PlugTablet(const std::string& id, const std::string& model) {
  const int before = m_Bus->Count(QStringLiteral("DevConnected"));
  if (!Sim("plug " + id + " " + model)) return false;
  return WaitBus(QStringLiteral("DevConnected"), before + 1) && !GetCurrentUuid().isEmpty();
}

bool PanelWorld::UnplugTablet(const std::string& id) {
  const int before = m_Bus->Count(QStringLiteral("DevDisConnected"));
  return Sim("unplug " + id) && WaitBus(QStringLiteral("DevDisConnected"), before + 1);
}

bool PanelWorld::PenReady(const std::string& id) {
  return e2e::PenUntil(*m_Sim, m_SimDir, "pointer", kWorldLimitMs, e2e::Injected(m_SimDir, "pointer").size(), id);
}

bool PanelWorld::DriverCaughtUp() {
  static int marks = 0;
  const std::string mark = "caught-up-" + std::to_string(++marks);
  Json::Value param(Json::objectValue);
  param["Mark"] = mark;
  PostDriverCmdParam(protocol::kCmdGetVimulti, param, GetCurrentUuid());
  return PumpUntil([&] { return DriverLog().find('"' + mark + '"') != std::string::npos; });
}

bool PanelWorld::WaitBus(const QString& name, int count, int ms) {
  return PumpUntil([&] { return m_Bus->Count(name) >= count; }, ms);
}

std::vector<Json::Value> PanelWorld::Injected(const std::string& ev) const { return e2e::Injected(m_SimDir, ev); }
std::string PanelWorld::InputText(size_t from) const { return e2e::InputText(m_SimDir, from); }
size_t PanelWorld::InputCount() const { return e2e::InputCount(m_SimDir); }

fs::path PanelWorld::DataDir() const { return DataHome() / "NORVI" / "data"; }

bool PanelWorld::Shoot(QWidget* widget, const std::string& name) {
  if (!widget) return false;
  const char* bin = std::getenv("PENSUITE_BIN_DIR");
  const fs::path dir = bin ? fs::path(bin).parent_path() / "screens" : fs::path("screens");
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path png = dir / (name + ".png");
  return widget->grab().save(QString::fromStdString(png.string()));
}

}  // namespace penpanel::testing
