#include "penpanel/driverlink/tests/link_fixture.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/model/ekey_store.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "platform/ipc/slot_lock.h"

#include <QCoreApplication>

#include <optional>

namespace penpanel::testing {
namespace {

class LinkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "driverlink_test";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QCoreApplication>(argc, argv);
  }
  void TearDown() override { m_App.reset(); }

 private:
  std::unique_ptr<QCoreApplication> m_App;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new LinkEnvironment);

}  // namespace

// What the application's services hold above the model, made in their order
// and ended in reverse.
struct LinkTest::LinkServices {
  InstalledCmdSender bus;
  InstalledDriverLinkContext linkContext;
  InstalledLocalMail mail;
  InstalledUser user;
  std::optional<InstalledVKeyBoardStore> keyboards{std::in_place};
};

struct OwnedMailbox::Impl {
  std::unique_ptr<platform::NamedSection> section;
  std::unique_ptr<platform::SlotLock> lock;
};

OwnedMailbox::OwnedMailbox(const std::string& name, uint32_t size) : m_Impl(std::make_unique<Impl>()) {
  const std::string kernel = platform::mail::FormatMailName(name);
  int error = 0;
  bool existed = false;
  m_Impl->section = platform::NamedSection::Create(kernel, size, error, existed);
  EXPECT_TRUE(m_Impl->section && m_Impl->section->MapView(size)) << name;
  m_Impl->lock = platform::SlotLock::Open(kernel, error);
}

OwnedMailbox::~OwnedMailbox() = default;

Json::Value OwnedMailbox::Take(int ms) {
  Json::Value out;
  testing_support::WaitUntil(
      [&] {
        platform::SlotLockGuard guard(*m_Impl->lock);
        platform::mail::MailSlot slot(m_Impl->section->View(), m_Impl->section->ViewSize());
        int32_t value = 0;
        const uint8_t* payload = nullptr;
        uint32_t length = 0;
        if (slot.Peek(value, payload, length) != platform::mail::MailSlot::ReadResult::kMail) return false;
        foundation::json::Parse(std::string(reinterpret_cast<const char*>(payload), length), out);
        slot.Clear();
        return true;
      },
      ms);
  return out;
}

std::vector<Json::Value> OwnedMailbox::TakeAll(int ms) {
  std::vector<Json::Value> out;
  for (Json::Value v = Take(ms); !v.isNull(); v = Take(ms)) out.push_back(v);
  return out;
}

LinkTest::LinkTest() = default;
LinkTest::~LinkTest() = default;

void LinkTest::SetUp() {
  ModelTest::SetUp();
  m_Services = std::make_unique<LinkServices>();
  // The user's express-key configuration, loaded as the application's start loads it.
  ASSERT_TRUE(LoadEKeySetting());
  m_Bus = std::make_unique<BusRecorder>();
  // The device proxy is there, as in the application: it hears the model's changes.
  m_Proxy = std::make_unique<InstalledDriverLink>();
}

void LinkTest::TearDown() {
  PumpEvents();
  m_Proxy.reset();
  m_Bus.reset();
  m_Services.reset();
  ModelTest::TearDown();
}

void LinkTest::RestartKeyboardStore() {
  m_Services->keyboards.reset();
  m_Services->keyboards.emplace();
}

void LinkTest::UseDevice(const QString& model, int maxX, int maxY, int maxP) {
  DeviceInfo info;
  info.uuid = "dev-" + model;
  info.modelCode = model;
  info.maxX = maxX;
  info.maxY = maxY;
  info.maxP = maxP;
  SetCurrentDeviceInfo(info);
}

}  // namespace penpanel::testing
