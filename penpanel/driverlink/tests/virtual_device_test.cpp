// The device proxy with stand-in mailboxes: its frames, the intake of
// Penhost's mail, the device set and the watchdog, ticked by hand.

#include "foundation/json_helpers.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/current_app.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "penpanel/driverlink/virtual_device.h"
#include "protocol/driver_link.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "protocol/mailboxes.h"

#include <filesystem>
#include <fstream>

namespace penpanel {
namespace {

using testing::LinkTest;
using testing::OwnedMailbox;

Json::Value J(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(foundation::json::Parse(text, v)) << text;
  return v;
}

class DeviceProxy : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // What the set-up sent before Penhost's mailbox exists goes nowhere.
    ASSERT_TRUE(TheLocalMail().FlushSends(10000));
    m_Penhost = std::make_unique<OwnedMailbox>(protocol::kDefaultDriverMail, protocol::kDriverMailSize);
    m_Link = &GetDriverLink();
  }
  void Tick() { m_Link->HandlePack(*std::make_unique<ZCmdPack>(kDriverTickCmd, 0)); }
  // The commands Penhost was sent, once the queue is empty.
  std::vector<int> Cmds() {
    std::vector<int> out;
    for (int idle = 0; idle < 2;) {
      const Json::Value m = m_Penhost->Take(100);
      if (m.isNull()) {
        idle += TheLocalMail().FlushSends(0) ? 1 : 0;
        continue;
      }
      out.push_back(m["cmd"].asInt());
    }
    return out;
  }
  std::string Tablet(const std::string& uuid, const std::string& model = "NORVI_DEV07") {
    return R"({"cmd":258,"param":{"UUID":")" + uuid + R"(","sDevType":")" + model + R"(","maxX":50800,"maxY":31750,
      "bBattery":true,"MKeyCfg":[{"MKeyType":4}]}})";
  }
  std::string List(std::initializer_list<std::string> uuids) {
    std::string devs;
    for (const std::string& u : uuids) devs += std::string(devs.empty() ? "" : ",") + R"({"UUID":")" + u + R"(","sDevType":"NORVI_DEV07"})";
    return R"({"cmd":257,"param":{"devs":[)" + devs + "]}}";
  }

  std::unique_ptr<OwnedMailbox> m_Penhost;
  ZVirtualDevice* m_Link = nullptr;
};

TEST_F(DeviceProxy, FramesOfTheThreeForms) {
  PostDriverCmd(protocol::kCmdSetEKeyCfgFile, "");
  Json::Value hello = m_Penhost->Take();
  EXPECT_EQ(hello["SenderMailName"].asString(), protocol::kDefaultCfgAppMail);
  for (const char* key : {"UUID", "Brand", "CustomerCode", "UIWnd", "EKeyCfgFilePath", "UIAppPath", "EnableInject", "LangName"})
    EXPECT_TRUE(hello["param"].isMember(key)) << key;
  EXPECT_EQ(hello["param"]["EKeyCfgFilePath"].asString(), EKeySettingDataPath().toStdString());
  PostDriverCmd(protocol::kCmdGetDevList, "");
  const Json::Value keepAlive = m_Penhost->Take();
  EXPECT_FALSE(keepAlive["param"].isMember("EKeyCfgFilePath"));
  EXPECT_EQ(keepAlive["param"]["Brand"].asString(), "NORVI");

  PostDriverCmdParam(protocol::kCmdSetPenID, J(R"({"PenID":3})"), "u1");
  const Json::Value p = m_Penhost->Take();
  EXPECT_EQ(p["UUID"].asString(), "u1");
  EXPECT_FALSE(p["param"].isMember("Brand"));
  PostDriverMsg(protocol::kMsgShowPenData, Json::Value(), "u1");
  const Json::Value m = m_Penhost->Take();
  EXPECT_EQ(m["cmd"].asInt(), 0);
  EXPECT_EQ(m["Msg"].asString(), protocol::kMsgShowPenData);

  // The start argument: one Json= block whose quotes are written \@.
  const std::string arg = DriverStartArgument().toStdString();
  EXPECT_EQ(arg.rfind("Json=", 0), 0u);
  EXPECT_NE(arg.find("JsonEnd"), std::string::npos);
  EXPECT_EQ(arg.find('"'), std::string::npos) << arg;
  EXPECT_NE(arg.find("\\@DataPath\\@"), std::string::npos) << arg;
}

TEST_F(DeviceProxy, HelloOnceKeepAliveEveryTickAndTheWatchdog) {
  Tick();
  EXPECT_EQ(Cmds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(m_Bus->Count(msg::DriverHasOpen), 1);
  Tick();
  Tick();
  EXPECT_EQ(Cmds(), (std::vector<int>{2, 2}));
  EXPECT_EQ(m_Link->WatchdogCount(), 1);
  m_Link->OnDriverMail(J(R"({"cmd":999})"));  // any mail counts as an answer
  EXPECT_EQ(m_Link->WatchdogCount(), kWatchdogTicks);
  // Silent for three ticks: the kill finds no Penhost of ours (the stand-in here is not one) and
  // leaves it alone; its mailbox stays, so no start and no second hello.
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(m_Link->WatchdogCount(), kWatchdogTicks);
  EXPECT_EQ(m_Bus->Count(msg::DriverHasOpen), 1);
  EXPECT_EQ(Cmds(), (std::vector<int>{2, 2, 2}));
}

// A Penhost that went and came back with new mailbox files (its old ones
// removed) gets the hello, and so its key configuration, on the first tick
// that finds it.
TEST_F(DeviceProxy, APenhostStartedAnewGetsTheHelloFirst) {
  Tick();
  EXPECT_EQ(Cmds(), (std::vector<int>{1, 2}));
  m_Penhost.reset();
  const std::string kernelName = platform::mail::FormatMailName(protocol::kDefaultDriverMail);
  for (const auto& entry : std::filesystem::directory_iterator(m_Runtime.path() / platform::kSectionDir))
    if (entry.path().filename().string().rfind(kernelName, 0) == 0) std::filesystem::remove(entry.path());
  // The tick that finds no mailbox starts Penhost: none in this folder.
  testing_support::TempDir programs;
  SetAppDirPath(QString::fromStdString(programs.path().string()));
  Tick();
  m_Penhost = std::make_unique<OwnedMailbox>(protocol::kDefaultDriverMail, protocol::kDriverMailSize);
  Tick();
  EXPECT_EQ(Cmds(), (std::vector<int>{1, 2}));
  EXPECT_EQ(m_Bus->Count(msg::DriverHasOpen), 2);
}

TEST_F(DeviceProxy, GivesUpAfterRepeatedRestartsAndTellsTheBus) {
  Tick();
  for (int i = 0; i < 3 * kMaxWatchdogRestarts; ++i) Tick();
  m_Penhost.reset();  // the silent driver's mailbox is gone
  Tick();
  EXPECT_EQ(m_Bus->Count(msg::DriverNotResponding), 1);
  Tick();
  EXPECT_EQ(m_Bus->Count(msg::DriverNotResponding), 1);
}

TEST_F(DeviceProxy, SimulatorStandsInOnlyWhenTheTestConfigurationSaysSo) {
  OwnedMailbox simulator(kDriverSimulatorMail, protocol::kDriverMailSize);
  EXPECT_TRUE(FindDriverMail());
  EXPECT_EQ(DriverMailName(), QString(protocol::kDefaultDriverMail));
  Json::Value cfg(Json::objectValue);
  cfg[kEnableSimulatorKey] = true;
  LoadAppCfg(cfg);
  EXPECT_TRUE(FindDriverMail());
  EXPECT_EQ(DriverMailName(), QString(kDriverSimulatorMail));
}

TEST_F(DeviceProxy, MailIntakeTable) {
  m_Link->OnDriverMail(J(List({"u1"})));
  m_Link->OnDriverMail(J(Tablet("u1")));
  testing::PumpEvents();
  SetCurrentDeviceByRecord([] {
    DeviceInfo d;
    GetDeviceInfo("u1", d);
    return d;
  }());
  Cmds();
  m_Bus->records.clear();
  struct Row {
    const char* mail;
    const char* posted;  // null: nothing
  } rows[] = {
      {R"({"cmd":256,"param":{"DevName":"X"}})", "CORE_MONITOR_CHANGED"},
      {R"({"cmd":259,"param":{"bAdmin":true}})", "RunAsAdmin"},
      {R"({"cmd":259,"param":{"bAdmin":false}})", nullptr},
      {R"({"cmd":261,"param":{"UUID":" u1 ","PowerRate":50}})", "PowerInfo"},
      {R"({"cmd":261,"param":{"UUID":"u9","PowerRate":50}})", nullptr},
      {R"({"cmd":263,"param":{"UUID":"u1"}})", "MuxKeyDown"},
      {R"({"cmd":264,"param":{"UUID":"u1","appPath":" /x "}})", "ShowEKeysValue"},
      {R"({"cmd":264,"param":{"UUID":"u9"}})", nullptr},
      {R"({"cmd":265})", "ShowCfgWnd"},
      {R"({"cmd":267,"param":{"UUID":"u1"}})", "TouchHKeyUP"},
      {R"({"cmd":268,"param":{"ptX":12,"ptY":34}})", "CalibrateData"},
      {R"({"cmd":269,"param":{}})", "SelectKeyGroup"},
      {R"({"cmd":270,"param":{}})", "ShowVKeyBoard"},
      {R"({"cmd":271,"param":{}})", "HKeyDown"},
      {R"({"cmd":272,"param":{}})", "PreciseMode"},
      {R"({"cmd":273,"param":{}})", "PenChanged"},
      {R"({"cmd":274,"param":{}})", "CurKeyGroupIndex"},
      {R"({"cmd":275,"param":{}})", "KeyGroupDown"},
      {R"({"cmd":276,"param":{}})", "KeyGroupUp"},
      {R"({"cmd":277,"param":{"Vimulti":1}})", "DriverStatus"},
      {R"({"cmd":266,"param":{}})", nullptr},
      {R"({"cmd":"257","param":[1]})", nullptr},
      {R"({"cmd":261,"param":"u1"})", nullptr},
      {R"({"param":{}})", nullptr},
      {R"([1,2])", nullptr},
  };
  for (const Row& r : rows) {
    testing::PumpEvents();
    m_Bus->records.clear();
    m_Link->OnDriverMail(J(r.mail));
    const std::vector<QString> names = m_Bus->Names();
    if (r.posted)
      EXPECT_EQ(names, std::vector<QString>{QString(r.posted)}) << r.mail;
    else
      EXPECT_TRUE(names.empty()) << r.mail;
  }
  m_Bus->records.clear();
  m_Link->OnDriverMail(J(R"({"cmd":268,"param":{"ptX":12,"ptY":34}})"));
  m_Bus->Names();
  ASSERT_EQ(m_Bus->records.size(), 1u);
  EXPECT_EQ(m_Bus->records[0].a1, 12);
  EXPECT_EQ(m_Bus->records[0].a2, 34);
  m_Bus->records.clear();
  m_Link->OnDriverMail(J(R"({"cmd":264,"param":{"UUID":"u1","appPath":" /x "}})"));
  m_Bus->Names();
  EXPECT_EQ(m_Bus->records[0].param["AppPath"].asString(), "/x");
  EXPECT_EQ(m_Bus->records[0].param["DevRDCode"].asString(), "NORVI_DEV07");
}

TEST_F(DeviceProxy, DeviceListsAddRemoveAndChooseTheCurrentDevice) {
  m_Link->OnDriverMail(J(List({"u1", " ", ""})));
  EXPECT_EQ(Cmds(), (std::vector<int>{3}));  // asked for its information
  m_Link->OnDriverMail(J(Tablet("u1")));
  EXPECT_EQ(m_Bus->Names(), (std::vector<QString>{"UpDateDevList", "CheckDevCfg", "NewDevConnected"}));
  m_Link->OnDriverMail(J(Tablet("u1")));  // known: nothing
  m_Link->OnDriverMail(J(List({"u1"})));  // the same list: nothing
  EXPECT_EQ(m_Bus->Names().size(), 3u);

  // Made current: 40 (empty path), 4 and 8 in this order; battery query allowed.
  DeviceInfo d;
  ASSERT_TRUE(GetDeviceInfo("u1", d));
  SetCurrentDeviceByRecord(d);
  EXPECT_EQ(Cmds(), (std::vector<int>{40, 4, 8}));
  QueryPowerInfo();
  EXPECT_EQ(Cmds(), (std::vector<int>{17}));

  m_Link->OnDriverMail(J(List({"u1", "u2"})));
  EXPECT_EQ(Cmds(), (std::vector<int>{3}));
  m_Link->OnDriverMail(J(Tablet("u2", "NORVI_DEV06")));
  testing::PumpEvents();
  m_Bus->records.clear();
  m_Link->OnDriverMail(J(List({"u2"})));  // u1 gone: u2 becomes current
  EXPECT_EQ(m_Bus->Names(), (std::vector<QString>{"DevRemoved", "DevConnected", "UpDateDevList"}));
  EXPECT_EQ(GetCurrentUuid(), QStringLiteral("u2"));
  EXPECT_EQ(Cmds(), (std::vector<int>{40, 4, 8}));

  // A copied-data "DevConnected" drops exactly the next list.
  m_Link->m_bIgnoreNextDevList = true;
  testing::PumpEvents();
  m_Bus->records.clear();
  m_Link->OnDriverMail(J(R"({"cmd":257,"param":{}})"));
  EXPECT_TRUE(m_Bus->Names().empty());
  m_Link->OnDriverMail(J(R"({"cmd":257,"param":{"devs":"no"}})"));  // no array: an empty list
  EXPECT_EQ(m_Bus->Names(), (std::vector<QString>{"DevRemoved", "DevDisConnected", "UpDateDevList"}));
  EXPECT_TRUE(GetCurrentUuid().isEmpty());

  // An unknown model is never asked for; a short model code never enters the set.
  m_Link->OnDriverMail(J(R"({"cmd":257,"param":{"devs":[{"UUID":"u3","sDevType":"NO_SUCH_MODEL"}]}})"));
  EXPECT_EQ(Cmds(), (std::vector<int>{40}));
  m_Link->OnDriverMail(J(List({"u4"})));
  m_Link->OnDriverMail(J(Tablet("u4", "SHORT")));
  QStringList list;
  GetDeviceList(list);
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(DeviceProxy, BurstOfConfigurationChangesGivesOneCommand4) {
  m_Link->OnDriverMail(J(List({"u1"})));
  m_Link->OnDriverMail(J(Tablet("u1")));
  DeviceInfo d;
  ASSERT_TRUE(GetDeviceInfo("u1", d));
  SetCurrentDeviceByRecord(d);
  Cmds();
  for (int i = 0; i < 5; ++i) PostUIConfigChanged(true);
  testing::PumpEvents();
  EXPECT_EQ(Cmds(), (std::vector<int>{4}));
  PostCmdMsg(msg::DisplaySettingsChanged, CmdMsgParam{});
  testing::PumpEvents();
  EXPECT_EQ(Cmds(), (std::vector<int>{5}));
  Json::Value sw(Json::objectValue);
  sw["UUID"] = "nobody";
  PostCmdMsg(msg::SwitchDev, CmdMsgParam{0, 0, sw});
  EXPECT_EQ(m_Bus->Count(msg::SwitchToDevDetailPage), 1);
}

}  // namespace
}  // namespace penpanel

namespace penpanel {
namespace {

class CurrentDeviceCmds : public DeviceProxy {
 protected:
  Json::Value LastOf(int cmd) {
    Json::Value found;
    for (int idle = 0; idle < 2;) {
      const Json::Value m = m_Penhost->Take(100);
      if (m.isNull()) {
        idle += TheLocalMail().FlushSends(0) ? 1 : 0;
        continue;
      }
      if (m["cmd"].asInt() == cmd) found = m;
    }
    return found;
  }
};

TEST_F(CurrentDeviceCmds, ApplicationPathOptionsAndQueries) {
  EKeyDocument()["NORVI_DEV07"]["Apps"][0]["AppPath"] = "C:/Apps/Paint.exe";
  m_Link->OnDriverMail(J(List({"u1"})));
  m_Link->OnDriverMail(J(Tablet("u1")));
  DeviceInfo d;
  ASSERT_TRUE(GetDeviceInfo("u1", d));
  SetCurrentDeviceByRecord(d);
  Cmds();

  SetCurrentAppPath("c:/apps/paint.exe");
  EXPECT_EQ(GetCurrentAppPathRef(), QStringLiteral("Paint.exe"));
  EXPECT_EQ(LastOf(protocol::kCmdSetCurAppPath)["param"]["CurAppPath"].asString(), "c:/apps/paint.exe");
  SetCurrentAppPath("/usr/bin/other");
  EXPECT_TRUE(GetCurrentAppPathRef().isEmpty());
  EXPECT_EQ(LastOf(protocol::kCmdSetCurAppPath)["param"]["CurAppPath"].asString(), "/usr/bin/other");
  SetCurrentAppPath("C:/Apps/Paint.exe");
  Cmds();
  EXPECT_TRUE(RemoveCurrentApp("C:/Apps/Paint.exe"));
  EXPECT_TRUE(GetCurrentAppPathRef().isEmpty());
  EXPECT_EQ(LastOf(protocol::kCmdSetCurAppPath)["param"]["CurAppPath"].asString(), "");
  EXPECT_FALSE(RemoveCurrentApp("C:/Apps/Paint.exe"));
  EXPECT_EQ(AddCurrentApp("/usr/bin/krita"), QStringLiteral("krita"));
  EXPECT_EQ(AddCurrentApp("/usr/bin/krita"), QStringLiteral("krita"));
  QStringList apps;
  GetCurrentApps(apps);
  EXPECT_EQ(apps, QStringList{"/usr/bin/krita"});
  Cmds();

  struct Row {
    int option;
    bool on;
    int cmd;
  } rows[] = {{kOptionMultimedia, true, 25}, {kOptionMultimedia, false, 24}, {kOptionWindowsWheel, true, 26},
              {kOptionWindowsWheel, false, 27}, {kOptionTouchMonitor, true, 28}, {kOptionTouchMonitor, false, 29}};
  for (const Row& r : rows) {
    EnableDeviceOption(r.option, r.on);
    EXPECT_EQ(Cmds(), std::vector<int>{r.cmd}) << r.option << r.on;
  }
  EnableDeviceOption(4, true);
  QueryKeyGroupIndex();  // the model's description enables key groups
  SetDeviceRotateDegree("u7", 90);
  const std::vector<Json::Value> mails = m_Penhost->TakeAll(300);
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0]["cmd"].asInt(), protocol::kCmdGetIndex);
  EXPECT_EQ(mails[1]["param"]["UUID"].asString(), "u7");
  EXPECT_EQ(mails[1]["UUID"].asString(), "u1");

  SetCurrentPenId(5, true);
  EXPECT_EQ(GetCurrentPenId(), 5);
  EXPECT_EQ(LastOf(protocol::kCmdSetPenID)["param"]["PenID"].asInt(), 5);
  ResetCalibration();
  EXPECT_EQ(Cmds(), std::vector<int>{protocol::kCmdStopPointCapture});
  EXPECT_TRUE(StoreJson()["NORVI_DEV07"].isMember("CalibrateParam"));
}

TEST_F(CurrentDeviceCmds, KnownPensPerModel) {
  std::vector<int> ids;
  EXPECT_FALSE(GetKnownPenIds("NORVI_DEV07", ids));
  AddKnownPen("NORVI_DEV07", 9);
  AddKnownPen("NORVI_DEV07", 10);
  AddKnownPen("NORVI_DEV07", 10);
  EXPECT_FALSE(IsNewPen("NORVI_DEV07", 9));
  EXPECT_TRUE(IsNewPen("NORVI_DEV06", 9));
  ASSERT_TRUE(LoadKnownPens());
  ASSERT_TRUE(GetKnownPenIds("NORVI_DEV07", ids));
  EXPECT_EQ(ids, (std::vector<int>{10, 9}));  // in the order of the member names
  RemoveKnownPen("NORVI_DEV07", 10);
  RemoveKnownPen("NORVI_DEV06", 1);
  ASSERT_TRUE(LoadKnownPens());
  ASSERT_TRUE(GetKnownPenIds("NORVI_DEV07", ids));
  EXPECT_EQ(ids, std::vector<int>{9});
  EXPECT_FALSE(GetKnownPenIds("NORVI_DEV06", ids));
  std::ofstream(testing::DataDirPath() / kKnownPensFile) << R"({"NORVI_DEV07":{"Pens":[1]},"X":5})";
  ASSERT_TRUE(LoadKnownPens());
  EXPECT_FALSE(GetKnownPenIds("NORVI_DEV07", ids));
  EXPECT_TRUE(IsNewPen("X", 1));
}

}  // namespace
}  // namespace penpanel
