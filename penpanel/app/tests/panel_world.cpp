/*
 * Runs the real panel application inside the test process against a simulated tablet in a second
 * process and a Penhost in a folder of its own. SetUp prepares the folders, the environment and
 * the simulator; StartPanel then builds application, driver link, bus and window, and may be
 * called again after StopPanel to play a restart. Actions note the present state, send their
 * command and pump events until the result shows or the time is up. Bus records outlive a restart,
 * so counts run through the whole test.
 */
#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/app_services.h"
#include "penpanel/app/main_window.h"
#include "penpanel/app/startup.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/virtual_device.h"
#include "foundation/identity.h"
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

// The one application object of the process.
class WorldEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A platform chosen by whoever starts the tests is kept, for instance to watch them on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "penpanel_world_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_App.reset(); }

 private:
  std::unique_ptr<QApplication> m_App;
};
// Registered during static initialisation, before the tests run. GoogleTest owns the object from
// here on and deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);

}  // namespace

PanelWorld::PanelWorld() = default;
PanelWorld::~PanelWorld() = default;

// Valid only between StartPanel and TearDown, since before that there is no application to ask.
const PanelServices& PanelWorld::Services() const { return m_App->Services(); }

void PanelWorld::SetUp() {
  // This test's own user data home and simulated desktop, which each application it starts reads.
  fs::create_directories(m_Dir.path() / "home");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((m_Dir.path() / "home").string()));
  m_SimDir = m_Dir.path() / "sim";
  qputenv("PENSUITE_SIM_DIR", QByteArray::fromStdString(m_SimDir.string()));
  e2e::WriteSimDesktop(m_SimDir);
  m_Programs = std::make_unique<e2e::ProgramFolder>(std::vector<std::string>{"penhost"});
  m_Sim = std::make_unique<testing_support::TabletSimProcess>(m_SimDir);
  ASSERT_TRUE(m_Sim->Started());
}

void PanelWorld::TearDown() {
  StopPanel();
  m_Bus.reset();
  m_App.reset();
  m_Sim.reset();
  // A Penhost the driver link did not end (a failed test) goes with the folder.
  std::error_code ec;
  // Matched by the program file, not by name, so a Penhost running from another folder is left
  // alone. With `ec`, a file that has vanished counts as no match instead of throwing.
  for (const platform::ProcessEntry& p : platform::ListProcesses()) {
    const std::string image = platform::GetProcessImagePath(p.pid);
    if (!image.empty() && fs::equivalent(image, m_Programs->Program("penhost"), ec)) (void)platform::KillProcess(p.pid);
  }
}

bool PanelWorld::StartPanel(int skin) {
  const fs::path brandData = DataDir();
  std::error_code ec;
  fs::create_directories(brandData, ec);
  const fs::path settings = brandData / "Setting.json";
  // Existing settings are kept, so `skin` counts only at the first start; a restart finds what the
  // panel saved.
  if (!fs::exists(settings)) std::ofstream(settings) << R"({"IsFirstInstall": false, "Skin": )" << skin << "}";
  // A fresh application, as a new process makes one; the bus recorder keeps what it heard.
  std::vector<BusRecord> heard;
  // The records are taken out before the recorder goes, and the recorder goes before the
  // application whose bus it is registered with. The old window must already be gone, which
  // StopPanel sees to.
  if (m_Bus) heard = std::move(m_Bus->records);
  m_Bus.reset();
  m_App.reset();
  m_App = MakeTestApp(m_Desktop, QString::fromStdString(m_Programs->path().string()));
  m_Bus = std::make_unique<BusRecorder>();
  m_Bus->records = std::move(heard);
  // No new window exists in this case, so a later StopPanel has no services to end.
  if (!m_App->Loaded()) return false;
  m_App->MakeDriverLink();
  m_App->StartCmdBus();
  m_Window = std::make_unique<MainWindow>(m_App->Services());
  m_Window->slideMs = 0;
  m_Window->Init();
  return true;
}

void PanelWorld::StopPanel() {
  // The services end while the window still exists; without a window nothing was started that
  // needs ending.
  if (m_Window) EndAppServices(*m_App);
  m_Window.reset();
  PumpEvents();
  // The pages the window's containers handed to deleteLater go before the test's desktop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
  // Counted before plugging in, so an earlier connection is not taken for this one: with 2 on
  // record, the wait is for the third.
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
  // The number makes each mark new, and the quotes in the search below keep "caught-up-1" from
  // being found inside "caught-up-10". Once the mark is in the driver's log, the driver has got as
  // far as this command.
  const std::string mark = "caught-up-" + std::to_string(++marks);
  Json::Value param(Json::objectValue);
  param["Mark"] = mark;
  PostDriverCmdParam(protocol::kCmdGetVimulti, param, GetCurrentUuid());
  return PumpUntil([&] { return DriverLog().find('"' + mark + '"') != std::string::npos; });
}

bool PanelWorld::WaitBus(const QString& name, int count, int ms) {
  // At least `count`, so further messages arriving in the meantime do no harm.
  return PumpUntil([&] { return m_Bus->Count(name) >= count; }, ms);
}

std::vector<Json::Value> PanelWorld::Injected(const std::string& ev) const { return e2e::Injected(m_SimDir, ev); }
std::string PanelWorld::InputText(size_t from) const { return e2e::InputText(m_SimDir, from); }
size_t PanelWorld::InputCount() const { return e2e::InputCount(m_SimDir); }

fs::path PanelWorld::DataDir() const { return m_Dir.path() / "home" / foundation::kBuiltInBrandName / "data"; }

bool PanelWorld::Shoot(QWidget* widget, const std::string& name) {
  if (!widget) return false;
  const char* bin = std::getenv("PENSUITE_BIN_DIR");
  // The pictures go beside the program folder, /out/bin giving /out/screens, or below the working
  // directory when the variable is not set.
  const fs::path dir = bin ? fs::path(bin).parent_path() / "screens" : fs::path("screens");
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path png = dir / (name + ".png");
  return widget->grab().save(QString::fromStdString(png.string()));
}

}  // namespace penpanel::testing
