// The real composition root on simulated backends, walked seam by seam in the
// spine's order: every operation must reach the subsystem behind it. A seam
// left out does not compile (the hook interfaces have no defaults); a seam
// joined to the wrong thing or to nothing fails here.

#include "penhost/driver_subsystems.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <fstream>
#include <type_traits>
#include <vector>

#include "foundation/local_mail.h"
#include "foundation/share_mem.h"
#include "penhost/commands/cmd_seams.h"
#include "penhost/driver_services.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/output/pen_desktop.h"
#include "penhost/pipeline/pen_driver.h"
#include "platform/core/environment.h"
#include "protocol/driver_link.h"
#include "protocol/wintab_wire.h"
#include "tests/support/temp_dir.h"

namespace penhost {
namespace {

namespace pw = protocol::wintab;

// Every hook between subsystems is a required interface, without defaults.
static_assert(std::is_abstract_v<IDriverSeams>);
static_assert(std::is_abstract_v<input::ITabletHooks>);
static_assert(std::is_abstract_v<commands::ICmdSeams>);
static_assert(std::is_abstract_v<pipeline::IPenDriverHost>);
static_assert(std::is_abstract_v<output::IPenDesktop>);

constexpr uint32_t kClientPid = 4242;

class CompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_SimDir);
    std::ofstream(m_SimDir / "displays.json") << R"({
      "displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080}],
      "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080},
                    "primary": true}]})";
    m_Seams = CreateDriverSubsystems(m_Mail, CreateDriverServices(platform::Environment{m_Runtime.path(), m_SimDir}));
  }
  void TearDown() override {
    m_Seams->StopUserWorkers();
    m_Seams->DestroyOutputs();
  }

  // A WTInfoW request of the status category (4 bytes answered), as a client sends it.
  int64_t WintabInfoRequest() {
    pw::InfoRecord rec{};
    rec.hdr = {pw::REQ_WTInfoW, kClientPid};
    rec.wCategory = 2;
    rec.nIndex = 3;
    std::vector<uint8_t> bytes(sizeof rec);
    pw::StoreRecord(bytes.data(), rec);
    return m_Seams->OnWintabCopyData(
        platform::CopyData{pw::kWintabCopyDataParam, static_cast<uint32_t>(bytes.size()), bytes.data(), kClientPid});
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const std::filesystem::path m_SimDir = m_Dir.path() / "sim";
  foundation::ZLocalMail m_Mail;
  std::unique_ptr<IDriverSeams> m_Seams;
};

TEST_F(CompositionTest, EverySeamOfTheSpineReachesItsSubsystem) {
  // Start-up: the simulated pointer injection is ready; the Wintab server and
  // the settings tables are there.
  EXPECT_TRUE(m_Seams->LoadPointerInjection());
  m_Seams->InitWintabServer();
  m_Seams->LoadSettingsTables();
  m_Seams->InitWintabNameTables();
  m_Seams->StartUser();

  // A Wintab request reaches the server: it answers in its reply section.
  EXPECT_EQ(WintabInfoRequest(), pw::REQ_WTInfoW);
  foundation::ZShareMem reply;
  int error = 0;
  ASSERT_TRUE(reply.Open(pw::kReplySectionName, error) && reply.MapView(pw::kReplySectionSize)) << error;
  const auto answer = pw::LoadRecord<pw::InfoRecord>(reply.View());
  EXPECT_EQ(answer.nDataSize, 4u);
  EXPECT_EQ(answer.bRespond, 1u);

  // Settings commands reach their handlers; a number without one is refused.
  Json::Value request(Json::objectValue);
  request[protocol::kKeyCmd] = protocol::kCmdGetDevList;
  request[protocol::kKeyParam]["Brand"] = "NORVI";
  EXPECT_TRUE(m_Seams->RunDriverCmd(protocol::kCmdGetDevList, request));
  EXPECT_TRUE(m_Seams->RunDriverCmd(protocol::kCmdGetVimulti, request));
  EXPECT_FALSE(m_Seams->RunDriverCmd(5000, request));

  m_Seams->OnPeriodicScans();
  m_Seams->SendAllUsageRecords();

  // Teardown: the Wintab server is gone and requests are no longer served.
  m_Seams->StopUserWorkers();
  m_Seams->DestroyOutputs();
  EXPECT_EQ(WintabInfoRequest(), 0);
}

}  // namespace
}  // namespace penhost
