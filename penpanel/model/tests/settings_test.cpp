#include "penpanel/base/base_state.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/settings.h"

#include "foundation/json_helpers.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/setting_cmds.h"
#include "penpanel/model/panel_model.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "platform/ipc/slot_lock.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace penpanel {
namespace {

// The data folder is fixed for the life of the process: one per test program.
class DataHomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_Home = std::make_unique<testing_support::TempDir>();
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_Home->path().string()));
    m_Services = std::make_unique<Services>();
  }
  void TearDown() override {
    m_Services.reset();
    m_Home.reset();
  }

 private:
  std::unique_ptr<testing_support::TempDir> m_Home;
  // What the setters use, in the application's order.
  struct Services {
    InstalledLogFile log;
    InstalledBaseState state;
    InstalledModel model;
    InstalledDriverLinkContext linkContext;
    InstalledLocalMail mail;
  };
  std::unique_ptr<Services> m_Services;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new DataHomeEnvironment);

// A real mailbox owned by the test: what a peer program would receive.
class Mailbox {
 public:
  Mailbox(const std::string& name, uint32_t size) : m_Kernel(platform::mail::FormatMailName(name)) {
    int error = 0;
    bool existed = false;
    m_Section = platform::NamedSection::Create(m_Kernel, size, error, existed);
    EXPECT_TRUE(m_Section && m_Section->MapView(size));
    m_Lock = platform::SlotLock::Open(m_Kernel, error);
  }
  // Takes the mail out of the slot once one came (sends are queued); nullopt when none came.
  std::optional<Json::Value> Take() {
    std::optional<Json::Value> mail;
    testing_support::WaitUntil([&] { return (mail = TakeNow()).has_value(); }, 5000);
    return mail;
  }
  std::optional<Json::Value> TakeNow() {
    platform::SlotLockGuard guard(*m_Lock);
    platform::mail::MailSlot slot(m_Section->View(), m_Section->ViewSize());
    int32_t value = 0;
    const uint8_t* payload = nullptr;
    uint32_t length = 0;
    if (slot.Peek(value, payload, length) != platform::mail::MailSlot::ReadResult::kMail) return std::nullopt;
    Json::Value v;
    EXPECT_EQ(value, 666);
    EXPECT_TRUE(foundation::json::Parse(std::string(reinterpret_cast<const char*>(payload), length), v));
    slot.Clear();
    return v;
  }

 private:
  std::string m_Kernel;
  std::unique_ptr<platform::NamedSection> m_Section;
  std::unique_ptr<platform::SlotLock> m_Lock;
};

Json::Value ReadSettingFile() {
  QFile f(GetSettingFilePath());
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  Json::Value v;
  EXPECT_TRUE(foundation::json::Parse(f.readAll().toStdString(), v));
  return v;
}

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(GetSettingFilePath());
    Json::Value cfg(Json::objectValue);
    cfg["Mail_Driver"] = "H7Test_DriverMail";
    cfg["Mail_Server"] = "H7Test_ServerMail";
    cfg["Mail_CfgApp"] = "H7Test_CfgAppMail";
    LoadAppCfg(cfg);
    UseAppCfgMailNames();
    LoadSettings();
  }
  testing_support::ScopedRuntimeDir m_Runtime;
};

TEST_F(Settings, HotKeyDefaultsAndStoredValues) {
  EXPECT_FALSE(LoadSettings());
  bool shift, ctrl, alt, win;
  int key;
  EXPECT_FALSE(GetShowWndHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(HotKey({shift, ctrl, alt, win, static_cast<uint8_t>(key)}), HotKey({false, true, true, false, 84}));
  EXPECT_FALSE(GetChangeScrHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(key, 72);
  SetShowWndHotKey(true, false, true, false, 65);
  const Json::Value file = ReadSettingFile();
  EXPECT_EQ(file["HotKey"].getMemberNames().size(), 5u);
  EXPECT_EQ(file["HotKey"]["Key"].asInt(), 65);
  ASSERT_TRUE(LoadSettings());
  EXPECT_TRUE(GetShowWndHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(HotKey({shift, ctrl, alt, win, static_cast<uint8_t>(key)}), HotKey({true, false, true, false, 65}));
}

TEST_F(Settings, TypeRulesOfTheFile) {
  QFile f(GetSettingFilePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"HotKey":{"Ctrl":false,"Shift":true},"RecvAdviseMsg":0,"EnableInject":0,"EnableFeedback":false,
             "IsFirstInstall":0,"Skin":"dark","Language":7,"Other":"kept"})");
  f.close();
  ASSERT_TRUE(LoadSettings());
  bool shift, ctrl, alt, win;
  int key;
  EXPECT_FALSE(GetShowWndHotKey(shift, ctrl, alt, win, key));  // no "Key": missing
  EXPECT_TRUE(ctrl);
  EXPECT_TRUE(IsRecvAdviseMsg());   // a number is not a boolean here
  EXPECT_FALSE(IsEnableInject());   // while here it counts
  EXPECT_FALSE(IsEnableFeedback());
  EXPECT_FALSE(IsFirstInstall());
  EXPECT_EQ(GetSkin(), 0);
  EXPECT_EQ(GetSettingLanguage(), "");
  EXPECT_EQ(SkinFolderFor(0), "skin/UI_light/");
  EXPECT_EQ(SkinFolderFor(2), "skin/UI/");
  SetSkin(1);
  EXPECT_EQ(ReadSettingFile()["Other"].asString(), "kept");
}

TEST_F(Settings, DamagedFileGivesDefaultsAndIsReplacedWhole) {
  QFile f(GetSettingFilePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"Skin\":1,");
  f.close();
  EXPECT_FALSE(LoadSettings());
  EXPECT_EQ(GetSkin(), 0);
  EXPECT_TRUE(IsEnableDeletAppTip());
  SetAutoInstallUpdate(true);
  const Json::Value file = ReadSettingFile();
  EXPECT_EQ(file.getMemberNames(), std::vector<std::string>{"AutoInstallUpdate"});
}

TEST_F(Settings, FileIsWrittenInTheStyledForm) {
  SetShowWndHotKey(false, true, true, false, 84);
  SetSkin(1);
  SetSettingLanguage("zh_CN");
  QFile f(GetSettingFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(),
            "{\n"
            "   \"HotKey\" : {\n"
            "      \"Alt\" : true,\n"
            "      \"Ctrl\" : true,\n"
            "      \"Key\" : 84,\n"
            "      \"Shift\" : false,\n"
            "      \"Win\" : false\n"
            "   },\n"
            "   \"Language\" : \"zh_CN\",\n"
            "   \"Skin\" : 1\n"
            "}\n");
}

TEST_F(Settings, SettersSaveFirstThenMailPenhostAndPenfetch) {
  Mailbox driver("H7Test_DriverMail", 10240);
  Mailbox server("H7Test_ServerMail", 1048576);
  DeviceInfo device;
  device.uuid = "dev-path_DEV02";
  SetCurrentDeviceInfo(device);
  (void)driver.Take();  // command 40 of the device change

  SetEnableInject(true);
  EXPECT_TRUE(ReadSettingFile()["EnableInject"].asBool());
  auto mail = driver.Take();
  ASSERT_TRUE(mail);
  EXPECT_EQ((*mail)["cmd"].asInt(), 30);
  EXPECT_EQ((*mail)["param"]["UUID"].asString(), "dev-path_DEV02");
  EXPECT_EQ((*mail)["SenderMailName"].asString(), "H7Test_CfgAppMail");
  SetEnableInject(false);
  EXPECT_EQ((*driver.Take())["cmd"].asInt(), 31);

  struct Row {
    void (*set)(bool);
    bool on;
    int cmd;
    const char* key;
  } rows[] = {{&SetRecvAdviseMsg, true, 761314, "RecvAdviseMsg"},
              {&SetRecvAdviseMsg, false, 761315, "RecvAdviseMsg"},
              {&SetEnableFeedback, true, 761318, "EnableFeedback"},
              {&SetEnableFeedback, false, 761319, "EnableFeedback"}};
  for (const Row& r : rows) {
    r.set(r.on);
    EXPECT_EQ(ReadSettingFile()[r.key].asBool(), r.on) << r.cmd;
    auto m = server.Take();
    ASSERT_TRUE(m) << r.cmd;
    EXPECT_EQ((*m)["cmd"].asInt(), r.cmd);
  }
  EnsureServerRunning(false);
  EXPECT_EQ((*server.Take())["cmd"].asInt(), 761313);
}

TEST_F(Settings, MissingPenfetchMailboxStartsPenfetch) {
  DriverLinkNames names = GetDriverLinkNames();
  names.penfetchPath = "/nonexistent/penfetch";
  SetDriverLinkNames(names);
  EXPECT_FALSE(EnsureServerRunning(true));  // it tried to start the program
  Mailbox server("H7Test_ServerMail", 1048576);
  EXPECT_TRUE(EnsureServerRunning(true));  // the mailbox is there: nothing started
  // The setting is saved even though no command could reach a missing Penhost.
  SetEnableInject(true);
  EXPECT_TRUE(ReadSettingFile()["EnableInject"].asBool());
}

}  // namespace
}  // namespace penpanel
