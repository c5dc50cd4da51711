// The real penhost with tablet-sim: pen buttons, dial turns, the dial-group
// key and touch-ring slides run the functions of the key configuration and
// inject exactly their key and mouse input (read back from the simulation's
// injected.jsonl), the default key configuration of data.rs turns the dial
// and the ring of every shipped model, and the key counts reach Penfetch's
// mailbox when the tablet goes away and when Penhost is told to stop.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/tablet_desc_file.h"
#include "foundation/zip_entry.h"
#include "platform/core/file_io.h"
#include "tests/e2e/injected_log.h"
#include "tests/e2e/penhost_world.h"

namespace e2e {
namespace {

namespace json = foundation::json;
using testing_support::WaitUntil;

constexpr int kLimitMs = kFoundLimitMs;
// Two dials, so one can switch groups while the other turns.
constexpr const char* kModel = "NORVI_DEV15";
constexpr const char* kConnected = "检测到设备接入:NORVI_DEV15";
constexpr const char* kServerMail = "NORVI_ServerMail";  // Penfetch's, the configuration's default
constexpr int kReplyDevList = 257;
constexpr int kNoticeMKeyShow = 263;
constexpr int kNoticeShowEKeysValue = 264;
constexpr int kReplyVimulti = 277;
constexpr int kCmdStop = 21;
constexpr int kCmdUsageRecord = 761317;

// One function group of a dial; the class picks which of its members acts.
// No application classes, so no "vectsAppFuncClass", as Penpanel writes such a group.
std::string FuncGroup(int cls, int defaultIndex, int mouseModifiers) {
  return R"({"CurMuxFuncClass": )" + std::to_string(cls) + R"(, "AppName": "",
    "Default": {"MuxFuncClass": 1, "CurFuncIndex": )" + std::to_string(defaultIndex) + R"(},
    "Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 0, "Keys": []}, "KeyR": {"ModifyKey": 0, "Keys": []}},
    "Mouse": {"MuxFuncClass": 3, "ModifyKeyForMouse": )" + std::to_string(mouseModifiers) + R"(},
    "Multimedia": {"MuxFuncClass": 4, "CurFuncIndex": 0}})";
}

std::string DialRecord(int number, const std::string& groups) {
  return R"({"Number": )" + std::to_string(number) +
         R"(, "CurGroupIndex": 0, "MKeyType": 4, "Reverse": false, "Sensibility": 1, "mapMuxFunc": {)" + groups +
         "}}";
}

// Express keys and dials on (TabFuncOpts 0x5); pen options without the
// pen-key touch option (0x80), so a barrel button acts as soon as it is down.
//   express key 0: Ctrl+A; express key 1: the group window of dial 1
//   dial 0 (and the touch ring): zoom, Ctrl+"=" one way, Ctrl+"-" the other
//   dial 1: group 0 the wheel, group 1 Ctrl+wheel (class 3: every report acts)
//   pen button 1: Ctrl+Shift+Z; pen button 2: the right mouse button
std::string KeyConfig() {
  return std::string(R"({")") + kModel + R"(": {"TabFuncOpts": 5, "KeyCfgGroupNum": 0, "PenFuncOpt": 71,
    "KeyGroup": {"0": {
      "HKeys": {"key0": {"EKFunc": 1, "CombKeyMask": 1, "Keys": [65]},
                "key1": {"EKFunc": 2147483648, "mekIndex": 1}},
      "MKeys": {"MKey0": )" +
         DialRecord(0, R"("FuncGroup_0": )" + FuncGroup(1, 0, 0)) + R"(,
                "MKey1": )" +
         DialRecord(1, R"("FuncGroup_0": )" + FuncGroup(3, 0, 0) + R"(, "FuncGroup_1": )" + FuncGroup(3, 0, 1)) +
         R"(}}},
    "DPens": {"PenID_0": {"DefaultSetting": {"Keys": {
      "key1": {"EKFunc": 1, "CombKeyMask": 3, "Keys": [90]},
      "key2": {"EKFunc": 2, "MouseKeyFun": 2}}}}}}})";
}

class PenhostKeysTest : public PenhostWorld {
 protected:
  void SetUp() override {
    PenhostWorld::SetUp();
    std::ofstream(EKeyFile()) << KeyConfig();
  }

  std::filesystem::path EKeyFile() const { return m_Dir.path() / "EKeySetting.dt"; }

  // Penhost with the key configuration loaded before the tablet connects
  // (replies come in command order), and the tablet reading reports.
  void Start() {
    StartPenhost();
    SendToPenhost(KeyConfigCommand(EKeyFile(), kPenpanelMail));
    Command(2, R"({"Brand":"NORVI"})");
    ASSERT_TRUE(WaitUntil([&] { return !MailsOf(kReplyDevList).empty(); }, kLimitMs));
    Sim("plug t1 " + std::string(kModel));
    ASSERT_TRUE(WaitForLog(kConnected)) << m_Programs.DriverLog();
    ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "pointer", kLimitMs)) << m_Programs.DriverLog();
    m_Seen = InputCount(m_SimDir);
  }

  void Sim(const std::string& command) { ASSERT_TRUE(m_Sim->Command(command)) << command; }

  // The key and mouse input after what earlier steps expected is exactly `events`.
  void Expect(const std::string& events) {
    WaitUntil([&] { return InputText(m_SimDir, m_Seen) == events; }, kLimitMs);
    ASSERT_EQ(InputText(m_SimDir, m_Seen), events);
    std::istringstream items(events);
    for (std::string item; items >> item;) m_Seen += item == "|" ? 0 : 1;
  }

  std::vector<Json::Value> MailsOf(int cmd) const {
    std::vector<Json::Value> out;
    for (const Json::Value& m : Mails())
      if (json::GetInt(m, "cmd", -1) == cmd) out.push_back(m);
    return out;
  }

  void SetForeground(const std::string& exe) {
    Json::Value doc(Json::objectValue);
    doc["path"] = exe;
    ASSERT_TRUE(platform::ReplaceFileAtomically(m_SimDir / "foreground.json", json::ToCompact(doc)));
  }

  size_t m_Seen = 0;
};

TEST_F(PenhostKeysTest, PenButtonsHoldTheirFunctionsUntilReleased) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const struct {
    int button;
    const char* press;
    const char* release;
  } cases[] = {
      {1, "K11 K10 | K5A", "K5Au | K10u K11u"},  // Ctrl+Shift+Z
      {2, "M8", "M10"},                          // right button down, up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button));
    Sim("pen t1 x=20000 y=12500 button=" + std::to_string(c.button));
    ASSERT_NO_FATAL_FAILURE(Expect(c.press));
    Sim("pen t1 x=20000 y=12500 button=" + std::to_string(c.button));  // still held: nothing more
    Sim("pen t1 x=20000 y=12500");
    ASSERT_NO_FATAL_FAILURE(Expect(c.release));
  }
}

// A configuration sent again is in force once a command sent after it is
// answered: one press of the key it changed runs the new function, and its
// notice reaches the panel once.
TEST_F(PenhostKeysTest, ReloadedKeyFunctionRunsOnTheNextPress) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_NO_FATAL_FAILURE(Expect("K11 | K41 | K41u | K11u"));

  Json::Value doc = ParseFile(EKeyFile());
  ASSERT_TRUE(doc.isObject());
  Json::Value show(Json::objectValue);
  show["EKFunc"] = 0x20;
  show["ShowFunc"] = 2;  // the key values
  doc[kModel]["KeyGroup"]["0"]["HKeys"]["key0"] = show;
  ASSERT_TRUE(platform::ReplaceFileAtomically(EKeyFile(), json::ToCompact(doc)));
  Json::Value path(Json::objectValue);
  path["EKeyCfgFilePath"] = EKeyFile().string();
  Command(4, json::ToCompact(path));
  const size_t answers = MailsOf(kReplyVimulti).size();
  Command(42, "{}");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(kReplyVimulti).size() > answers; }, kLimitMs));

  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_TRUE(WaitUntil([&] { return !MailsOf(kNoticeShowEKeysValue).empty(); }, kLimitMs))
      << InputText(m_SimDir, m_Seen) << m_Programs.DriverLog();
  EXPECT_EQ(MailsOf(kNoticeShowEKeysValue).size(), 1u);
  EXPECT_EQ(InputText(m_SimDir, m_Seen), "");
}

TEST_F(PenhostKeysTest, DialTurnsAndTheGroupKeySwitchesTheDialsGroup) {
  // What a write-back killed mid-write left behind: a temporary file of a dead writer.
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const auto stale = m_Dir.path() / ("EKeySetting.dt.tmp" + std::to_string(dead) + "-1");
  std::ofstream(stale) << std::string(2 << 20, '{');
  ASSERT_NO_FATAL_FAILURE(Start());
  // Dial 1 (reported as number 2): value 1 one way, any other value the other.
  Sim("dial t1 2 1");
  ASSERT_NO_FATAL_FAILURE(Expect("M800:120"));
  Sim("dial t1 2 2");
  ASSERT_NO_FATAL_FAILURE(Expect("M800:-120"));

  // Express key 1 shows dial 1's groups: its turns now switch groups.
  Sim("keys t1 0x2");
  Sim("keys t1 0x0");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(kNoticeMKeyShow).size() == 1; }, kLimitMs));
  EXPECT_EQ(MailsOf(kNoticeMKeyShow)[0]["param"]["mkeyNum"], 1);
  EXPECT_EQ(MailsOf(kNoticeMKeyShow)[0]["param"]["show"], 1);
  // The other dial still runs its function.
  Sim("dial t1 1 1");
  ASSERT_NO_FATAL_FAILURE(Expect("K11 KBBe | KBBeu K11u"));
  Sim("dial t1 2 1");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(kNoticeMKeyShow).size() == 2; }, kLimitMs));
  EXPECT_EQ(MailsOf(kNoticeMKeyShow)[1]["param"]["mkeyNum"], 1);
  EXPECT_EQ(MailsOf(kNoticeMKeyShow)[1]["param"]["show"], 1);
  // The new group is written back to the key configuration file.
  EXPECT_TRUE(WaitUntil(
      [&] { return ParseFile(EKeyFile())[kModel]["KeyGroup"]["0"]["MKeys"]["MKey1"]["CurGroupIndex"] == 1; },
      kLimitMs))
      << platform::ReadWholeFile(EKeyFile()).value_or("");
  EXPECT_FALSE(std::filesystem::exists(stale)) << "the dead writer's temporary file stayed";

  // The key again hides the groups; the turn runs group 1: Ctrl held
  // around the wheel and let go once the run of steps is over.
  Sim("keys t1 0x2");
  Sim("keys t1 0x0");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(kNoticeMKeyShow).size() == 3; }, kLimitMs));
  EXPECT_EQ(MailsOf(kNoticeMKeyShow)[2]["param"]["show"], 0);
  Sim("dial t1 2 2");
  ASSERT_NO_FATAL_FAILURE(Expect("K11 | M800:-120 | K11u"));
}

TEST_F(PenhostKeysTest, TouchRingSlideStepsDialZerosFunction) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Three positions make a direction; each further one another step.
  for (const char* p : {"10", "20", "30", "40"}) Sim(std::string("ring t1 ") + p);
  ASSERT_NO_FATAL_FAILURE(Expect("K11 KBD | KBDu K11u | K11 KBD | KBDu K11u"));
  // Lifting the finger forgets the positions: the slide back steps once.
  for (const char* p : {"0", "40", "30", "20"}) Sim(std::string("ring t1 ") + p);
  ASSERT_NO_FATAL_FAILURE(Expect("K11 KBBe | KBBeu K11u"));
}

// An entry of the built data.rs as bytes (empty when it cannot be read).
std::string DataPackEntry(const std::string& entry) {
  foundation::ZBuffer bytes;
  if (!foundation::ReadZipEntry(testing_support::BinPath("data.rs"), entry, bytes)) return {};
  return std::string(bytes.View());
}

// The key configuration Penpanel puts in place at its first start, unchanged:
// on every shipped model with a dial or a touch ring, a slide on the ring and
// a turn of dial 1 run the first function group of dial 0, zoom.
TEST_F(PenhostKeysTest, DefaultKeyConfigurationTurnsEveryShippedDialAndRing) {
  const std::string defaults = DataPackEntry("EKeySetting.dt");
  ASSERT_FALSE(defaults.empty());
  std::ofstream(EKeyFile(), std::ios::binary | std::ios::trunc) << defaults;
  std::string cfgText = DataPackEntry(foundation::kTabletCfgEntry);
  while (!cfgText.empty() && cfgText.back() == '\0') cfgText.pop_back();
  Json::Value cfg;
  ASSERT_TRUE(json::Parse(cfgText, cfg) && cfg.isObject());
  std::vector<std::string> models;
  for (const std::string& code : cfg.getMemberNames())
    if (json::GetInt(cfg[code], "mkeyNum", 0) > 0) models.push_back(code);
  ASSERT_FALSE(models.empty());

  StartPenhost();
  SendToPenhost(KeyConfigCommand(EKeyFile(), kPenpanelMail));
  Command(2, R"({"Brand":"NORVI"})");
  ASSERT_TRUE(WaitUntil([&] { return !MailsOf(kReplyDevList).empty(); }, kLimitMs));
  for (const std::string& model : models) {
    SCOPED_TRACE(model);
    Sim("plug t1 " + model);
    ASSERT_TRUE(WaitForLog("检测到设备接入:" + model)) << m_Programs.DriverLog();
    m_Seen = InputCount(m_SimDir);
    // The ring's positions are kept across tablets: a lifted finger starts afresh.
    for (const char* p : {"0", "10", "20", "30"}) Sim(std::string("ring t1 ") + p);
    ASSERT_NO_FATAL_FAILURE(Expect("K11 KBD | KBDu K11u")) << m_Programs.DriverLog();
    Sim("dial t1 1 1");
    ASSERT_NO_FATAL_FAILURE(Expect("K11 KBBe | KBBeu K11u"));
    Sim("unplug t1");
    ASSERT_TRUE(WaitForLog("检测到设备移除:" + model)) << m_Programs.DriverLog();
  }
}

std::vector<Json::Value> MailsIn(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<Json::Value> out;
  for (std::string line; std::getline(in, line);) {
    Json::Value v;
    if (json::Parse(line, v) && v.isObject() && v.isMember("json")) out.push_back(v["json"]);
  }
  return out;
}

TEST_F(PenhostKeysTest, UsageRecordsReachPenfetchOnUnplugAndOnStop) {
  const std::filesystem::path serverOut = m_Dir.path() / "server.out";
  testing_support::ChildProcess server(testing_support::BinPath("mail-peer"), {"--own", kServerMail, "--stay"}, {},
                                       serverOut);
  ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kServerMail); }));
  const int64_t started = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  ASSERT_NO_FATAL_FAILURE(SetForeground("/opt/paint/paintapp"));
  ASSERT_NO_FATAL_FAILURE(Start());

  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_NO_FATAL_FAILURE(Expect("K11 | K41 | K41u | K11u"));
  ASSERT_NO_FATAL_FAILURE(SetForeground("/usr/local/bin/sketcher"));
  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_NO_FATAL_FAILURE(Expect("K11 | K41 | K41u | K11u"));
  Sim("pen t1 x=20000 y=12500 button=1");
  Sim("pen t1 x=20000 y=12500");
  ASSERT_NO_FATAL_FAILURE(Expect("K11 K10 | K5A | K5Au | K10u K11u"));

  Sim("unplug t1");
  ASSERT_TRUE(WaitUntil([&] { return MailsIn(serverOut).size() == 1; }, kLimitMs)) << m_Programs.DriverLog();
  Json::Value mail = MailsIn(serverOut)[0];
  EXPECT_EQ(mail["cmd"], kCmdUsageRecord);
  EXPECT_EQ(mail["data"]["RDCode"], kModel);
  const Json::Value& record = mail["data"]["Record"];
  Json::Value counts;
  ASSERT_TRUE(json::Parse(R"({"paintapp": {"HKey": {"key0": 1}},
                              "sketcher": {"HKey": {"key0": 1}, "PKey": {"key1": 1}}})",
                          counts));
  EXPECT_EQ(record["Record"], counts) << record.toStyledString();
  EXPECT_EQ(record["EkCfg"], ParseFile(EKeyFile())[kModel]);  // the settings as the tablet came
  EXPECT_GE(record["ConnectTime"].asInt64(), started);
  EXPECT_GE(record["DisconnectTime"].asInt64(), record["ConnectTime"].asInt64());

  // Counting starts afresh for the tablet's next connection; the stop command
  // sends what it has without a disconnection time.
  const size_t pointers = Injected(m_SimDir, "pointer").size();
  Sim("plug t1 " + std::string(kModel));
  ASSERT_TRUE(WaitForLog(kConnected, 2)) << m_Programs.DriverLog();
  ASSERT_TRUE(PenUntil(*m_Sim, m_SimDir, "pointer", kLimitMs, pointers));
  Sim("keys t1 0x1");
  Sim("keys t1 0x0");
  ASSERT_NO_FATAL_FAILURE(Expect("K11 | K41 | K41u | K11u"));
  SendToPenhost(R"({"cmd":)" + std::to_string(kCmdStop) + "}");
  ASSERT_TRUE(WaitUntil([&] { return MailsIn(serverOut).size() == 2; }, kLimitMs)) << m_Programs.DriverLog();
  mail = MailsIn(serverOut)[1];
  EXPECT_EQ(mail["data"]["RDCode"], kModel);
  ASSERT_TRUE(json::Parse(R"({"sketcher": {"HKey": {"key0": 1}}})", counts));
  EXPECT_EQ(mail["data"]["Record"]["Record"], counts);
  EXPECT_FALSE(mail["data"]["Record"].isMember("DisconnectTime"));
  EXPECT_EQ(m_Penhost->WaitExit(kLimitMs), 0);
}

}  // namespace
}  // namespace e2e
