#include "penpanel/app/tests/app_fixture.h"

#include "foundation/identity.h"
#include "penpanel/app/app_services.h"

#include <QApplication>
#include <QWidget>

#include <fstream>

namespace penpanel::testing {
namespace {

// The one application object of the process, on the offscreen platform.
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "penpanel_app_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_App.reset(); }

 private:
  std::unique_ptr<QApplication> m_App;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

AppTest::AppTest() = default;
AppTest::~AppTest() = default;

const PanelServices& AppTest::Services() const { return m_App->Services(); }

void AppTest::SetUp() {
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_Home.path().string()));
  const std::filesystem::path data = m_Home.path() / foundation::kBuiltInBrandName / "data";
  for (const auto& [name, text] : m_UserFiles) {
    std::filesystem::create_directories(data);
    std::ofstream(data / name) << text;
  }
  m_App = MakeTestApp(m_Desktop, BuiltProgramFolder());
  ASSERT_TRUE(m_App->Loaded());
  m_App->StartCmdBus();
  m_Bus = std::make_unique<BusRecorder>();
  // The device proxy, before any page, as the start-up makes it.
  m_App->MakeDriverLink();
  m_Owner = MakeStandInOwner();
}

void AppTest::TearDown() {
  if (!m_App) return;
  m_App->EndDriverLink();
  PumpEvents();
  // The pages the owner holds, and those handed to deleteLater, go before the application.
  m_Owner.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_Bus.reset();
  m_App.reset();
}

}  // namespace penpanel::testing
