// The real penfetch with mail-peer playing Penpanel and a loopback server
// playing the services: the hello, every mail command with its answer, the
// upload switch, downloads, the end when Penpanel goes, one instance per
// brand, and damaged or hostile input.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "penfetch/tests/fetch_world.h"
#include "penfetch/tests/loopback_server.h"
#include "tests/e2e/mail_peer_process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace penfetch {
namespace {

namespace fs = std::filesystem;
namespace json = foundation::json;
using penfetch_test::ReadText;
using testing_support::WaitUntil;

constexpr const char* kServer = "NORVI_ServerMail";
constexpr const char* kPanel = "NORVI_CfgAppMail";
constexpr int kStartLimitMs = 20000;
// Penfetch's time zone: five hours behind UTC, all year.
constexpr const char* kZone = "<-05>5";

// A log stamp of `t` in kZone.
std::string StampInZone(std::chrono::system_clock::time_point t) {
  const time_t seconds = std::chrono::system_clock::to_time_t(t - std::chrono::hours(5));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &utc);
  return text;
}

class PenfetchProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    fs::create_directories(root.path() / "tmp");
    fs::copy_file(testing_support::BinPath("penfetch"), program.path() / "penfetch");
    penfetch_test::WriteResPack(program.path(),
                                penfetch_test::TestAppCfg(server.Url("/files/ads.json"), server.Url("/svc")));
    std::ofstream(program.path() / "LogConfig.txt") << "";
    server.AddFile("pic.jpg", std::string(1500, 'p'));
    server.AddFile("setup.exe", std::string(4096, 's'));
    server.AddFile("ads.json", R"({"code":0,"msg":"","data":[{"url":"http://l","imageUrl":")" +
                                   server.Url("/files/pic.jpg") + R"("}]})");
  }

  void StartPanel() {
    panel = std::make_unique<e2e::MailPeerProcess>(kPanel, panelOut.path() / "panel.jsonl");
    ASSERT_TRUE(panel->Started());
  }
  std::unique_ptr<testing_support::ChildProcess> StartPenfetch(const std::string& out = "penfetch.out") {
    return std::make_unique<testing_support::ChildProcess>(
        program.path() / "penfetch", std::vector<std::string>{},
        std::vector<std::string>{"PENSUITE_SYSTEM_ROOT=" + root.path().string(), "QT_QPA_PLATFORM=offscreen",
                                 "LC_ALL=zh_CN.UTF-8", std::string("TZ=") + kZone},
        panelOut.path() / out);
  }
  void StartBoth() {
    StartPanel();
    fetch = StartPenfetch();
    ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kServer); }, kStartLimitMs));
    ASSERT_TRUE(WaitUntil([&] { return !MailsOf(762000).empty(); }, kStartLimitMs));
  }
  void Send(const std::string& json) { ASSERT_TRUE(panel->Send(kServer, json)); }
  std::vector<Json::Value> Mails() { return penfetch_test::ReadPeerMails(panelOut.path() / "panel.jsonl"); }
  std::vector<Json::Value> MailsOf(int cmd) {
    std::vector<Json::Value> out;
    for (const Json::Value& m : Mails()) {
      if (json::GetInt(m, "cmd") == cmd) out.push_back(m);
    }
    return out;
  }
  // Commands and jobs run in order: once a rotating-advertisement query sent
  // after them is answered, everything before it is done.
  void Barrier() {
    const size_t before = MailsOf(762001).size();
    Send(R"({"cmd":761316})");
    ASSERT_TRUE(WaitUntil([&] { return MailsOf(762001).size() > before; }, kStartLimitMs));
  }
  // The 762002 answers for `path`.
  std::vector<Json::Value> DownloadAnswers(const std::string& path) {
    std::vector<Json::Value> out;
    for (const Json::Value& m : MailsOf(762002))
      if (json::GetString(m["data"], "url") == server.Url(path)) out.push_back(m["data"]);
    return out;
  }
  std::string Log() {
    std::string text;
    if (!fs::exists(program.path() / "Log")) return text;
    for (const auto& f : fs::directory_iterator(program.path() / "Log")) text += ReadText(f.path());
    return text;
  }
  size_t Uploads() { return server.RequestsTo("/svc/productsImage/user_experience_improvement_data_list").size(); }
  std::string DataDir() const { return (root.path() / "tmp" / penfetch_test::DataFolderName()).string(); }

  testing_support::ScopedRuntimeDir runtime;
  penfetch_test::LoopbackServer server;
  testing_support::TempDir root;
  testing_support::TempDir program;
  testing_support::TempDir panelOut;
  std::unique_ptr<e2e::MailPeerProcess> panel;
  std::unique_ptr<testing_support::ChildProcess> fetch;
};

TEST_F(PenfetchProcessTest, CommandSetWithItsAnswers) {
  const auto started = std::chrono::system_clock::now();
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  EXPECT_EQ(MailsOf(762000).size(), 1u);
  // The log file is named after the start in the local time zone.
  std::vector<std::string> logs;
  for (const auto& f : fs::directory_iterator(program.path() / "Log")) logs.push_back(f.path().filename().string());
  ASSERT_EQ(logs.size(), 1u);
  const std::string stamp = logs[0].substr(logs[0].size() - 23, 19);
  EXPECT_GE(stamp, StampInZone(started)) << logs[0];
  EXPECT_LE(stamp, StampInZone(std::chrono::system_clock::now())) << logs[0];

  // Rotating advertisements: 762001 with the picture in the data folder.
  Send(R"({"cmd":761316})");
  ASSERT_TRUE(WaitUntil([&] { return !MailsOf(762001).empty(); }, kStartLimitMs));
  const Json::Value loop = MailsOf(762001)[0];
  ASSERT_EQ(loop["data"].size(), 1u);
  EXPECT_EQ(json::GetString(loop["data"][0], "url"), "http://l");
  const std::string picture = json::GetString(loop["data"][0], "ImgSavePath");
  EXPECT_EQ(fs::path(picture).parent_path().string(), DataDir());
  EXPECT_EQ(ReadText(picture), std::string(1500, 'p'));
  EXPECT_EQ(server.RequestsTo("/files/ads.json?region=CN&type=loop").size(), 1u);

  // Download: the file in the data folder, reported with 762002; an empty address answers null.
  Send(R"({"cmd":761321,"Url":")" + server.Url("/files/setup.exe") + R"("})");
  Send(R"({"cmd":761321})");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(762002).size() == 2; }, kStartLimitMs));
  ASSERT_EQ(DownloadAnswers("/files/setup.exe").size(), 1u);
  const Json::Value done = DownloadAnswers("/files/setup.exe")[0];
  EXPECT_EQ(json::GetString(done, "FileSavePath"), DataDir() + "/setup.exe");
  EXPECT_EQ(json::GetInt(done, "statu"), 1);
  EXPECT_EQ(ReadText(DataDir() + "/setup.exe"), std::string(4096, 's'));
  EXPECT_TRUE(MailsOf(762002)[0]["data"].isNull() || MailsOf(762002)[1]["data"].isNull());

  // Advertisements on and off, commands outside the set, broken mail: only the log.
  for (const char* mail : {R"({"cmd":761314})", R"({"cmd":761315})", R"({"cmd":762000})", R"({"cmd":"761313"})",
                           R"({"nocmd":1})", "not json at all", R"([761313])"}) {
    Send(mail);
  }
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_TRUE(fetch->Running());
  EXPECT_NE(Log().find("Driver recv JSReq:"), std::string::npos);

  // 761313 ends Penfetch; its mailbox goes with it.
  Send(R"({"cmd":761313})");
  EXPECT_EQ(fetch->WaitExit(kStartLimitMs), 0);
  EXPECT_FALSE(foundation::ZLocalMail::IsMailExist(kServer));
}

// A download runs beside the commands and other downloads: one that keeps
// sending holds no other answer, and one slower than the minimum speed is
// ended and answered as failed.
TEST_F(PenfetchProcessTest, ASlowDownloadHoldsNoOtherAnswer) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  Send(R"({"cmd":761321,"Url":")" + server.Url("/steady/big.bin") + R"("})");
  ASSERT_TRUE(WaitUntil([&] { return !server.RequestsTo("/steady/big.bin").empty(); }, kStartLimitMs));
  Send(R"({"cmd":761321,"Url":")" + server.Url("/files/setup.exe") + R"("})");
  Send(R"({"cmd":761316})");
  ASSERT_TRUE(WaitUntil([&] { return !DownloadAnswers("/files/setup.exe").empty() && !MailsOf(762001).empty(); },
                        kStartLimitMs));
  EXPECT_EQ(json::GetInt(DownloadAnswers("/files/setup.exe")[0], "statu"), 1);
  EXPECT_TRUE(DownloadAnswers("/steady/big.bin").empty()) << "the steady download is still running";

  // 2 bytes a second: ended by the speed rule, long before its server stops.
  Send(R"({"cmd":761321,"Url":")" + server.Url("/trickle/slow.bin") + R"("})");
  ASSERT_TRUE(WaitUntil([&] { return !DownloadAnswers("/trickle/slow.bin").empty(); }, 100000));
  EXPECT_EQ(json::GetInt(DownloadAnswers("/trickle/slow.bin")[0], "statu"), 0);
  EXPECT_FALSE(fs::exists(DataDir() + "/slow.bin"));

  server.Release();
  ASSERT_TRUE(WaitUntil([&] { return !DownloadAnswers("/steady/big.bin").empty(); }, kStartLimitMs));
  EXPECT_EQ(json::GetInt(DownloadAnswers("/steady/big.bin")[0], "statu"), 1);
  EXPECT_GT(fs::file_size(DataDir() + "/big.bin"), 0u);
}

// Sixteen downloads run at once; a seventeenth, and a second download of a file
// being fetched, wait their turn and come once the others are done.
TEST_F(PenfetchProcessTest, DownloadsBeyondSixteenAndRepeatsWaitTheirTurn) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  std::vector<std::string> paths;
  for (int i = 0; i < 16; ++i) paths.push_back("/steady/f" + std::to_string(i) + ".bin");
  for (const std::string& p : paths) Send(R"({"cmd":761321,"Url":")" + server.Url(p) + R"("})");
  ASSERT_TRUE(WaitUntil([&] { return server.RequestsTo("/steady/").size() == 16; }, kStartLimitMs));
  Send(R"({"cmd":761321,"Url":")" + server.Url("/files/setup.exe") + R"("})");
  Send(R"({"cmd":761321,"Url":")" + server.Url("/steady/f0.bin") + R"("})");
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_TRUE(MailsOf(762002).empty()) << "a download beyond the sixteen was answered before it ran";
  EXPECT_TRUE(server.RequestsTo("/files/setup.exe").empty());
  EXPECT_EQ(server.RequestsTo("/steady/").size(), 16u);

  server.Release();
  paths.push_back("/files/setup.exe");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(762002).size() == 18; }, kStartLimitMs));
  for (const std::string& p : paths)
    for (const Json::Value& answer : DownloadAnswers(p)) EXPECT_EQ(json::GetInt(answer, "statu"), 1) << p;
  EXPECT_EQ(DownloadAnswers("/steady/f0.bin").size(), 2u);
  EXPECT_EQ(server.RequestsTo("/steady/f0.bin").size(), 2u);
  EXPECT_EQ(ReadText(DataDir() + "/setup.exe"), std::string(4096, 's'));
}

// Each user has a data folder of their own: one another user made first in the
// shared temporary folder, under the name all users once shared, is no obstacle.
TEST_F(PenfetchProcessTest, TheDataFolderIsTheUsersOwn) {
  const fs::path shared = root.path() / "tmp" / penfetch_test::kTestBrand;
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::owner_all);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(shared.c_str(), 65534, 65534), 0);  // nobody's
  } else {
    fs::remove(shared);
    std::ofstream(shared) << "another user's file";
  }
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  Send(R"({"cmd":761321,"Url":")" + server.Url("/files/setup.exe") + R"("})");
  ASSERT_TRUE(WaitUntil([&] { return !DownloadAnswers("/files/setup.exe").empty(); }, kStartLimitMs));
  const Json::Value done = DownloadAnswers("/files/setup.exe")[0];
  EXPECT_EQ(json::GetInt(done, "statu"), 1);
  EXPECT_EQ(json::GetString(done, "FileSavePath"), DataDir() + "/setup.exe");
  EXPECT_EQ(DataDir(), (root.path() / "tmp" / ("NORVI-" + std::to_string(geteuid()))).string());
  EXPECT_EQ(fs::status(DataDir()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(shared) || fs::is_regular_file(shared));
}

TEST_F(PenfetchProcessTest, UsageRecordsLeaveOnlyWithTheSwitchOn) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  const std::string record = R"({"cmd":761317,"data":{"RDCode":" NORVI_DEV01 ","Record":{"Clicks":3}}})";
  testing_support::TempDir panelData;
  auto dataPath = [&] { return R"({"cmd":761320,"DataPath":")" + panelData.path().string() + R"("})"; };

  Send(record);  // the switch starts off
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_EQ(Uploads(), 0u);

  Send(R"({"cmd":761318})");
  Send(record);
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_EQ(Uploads(), 1u);

  Send(R"({"cmd":761319})");
  Send(record);
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_EQ(Uploads(), 1u);

  // Setting.json decides: without the member the switch is on; false turns it off.
  std::ofstream(panelData.path() / "Setting.json") << R"({"Skin":1})";
  Send(dataPath());
  Send(record);
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_EQ(Uploads(), 2u);
  std::ofstream(panelData.path() / "Setting.json") << R"({"EnableFeedback":false})";
  Send(dataPath());
  Send(record);
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_EQ(Uploads(), 2u);
  // A missing or broken Setting.json leaves the switch as it is (off here).
  std::ofstream(panelData.path() / "Setting.json") << "{ broken";
  Send(dataPath());
  Send(R"({"cmd":761320})");
  Send(record);
  Send(R"({"cmd":761317})");  // no data: refused by the job, logged
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_EQ(Uploads(), 2u);
  // Pensetup's integer form of the switch.
  std::ofstream(panelData.path() / "Setting.json") << R"({"EnableFeedback":1})";
  Send(dataPath());
  Send(R"({"cmd":761317})");
  Send(record);
  ASSERT_NO_FATAL_FAILURE(Barrier());
  EXPECT_EQ(Uploads(), 3u);

  const Json::Value post = server.RequestsTo("/svc/productsImage")[0];
  EXPECT_NE(json::GetString(post, "body").find("name=\"device_model\"  \r\n\r\n NORVI_DEV01 \r\n"), std::string::npos);
  const std::string log = Log();
  EXPECT_NE(log.find("CMD_SERVER_SubmitRecord.DisnableFeedback"), std::string::npos);
  EXPECT_NE(log.find("DoSubmitRecord fail.RDCode is empty!"), std::string::npos);
  EXPECT_NE(log.find("EnableFeedback(TRUE)"), std::string::npos);
}

TEST_F(PenfetchProcessTest, EndsWhenPenpanelsMailboxDisappears) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  const auto gone = std::chrono::steady_clock::now();
  panel->child().Kill(SIGKILL);
  ASSERT_TRUE(panel->child().WaitExit(5000).has_value());
  EXPECT_EQ(fetch->WaitExit(10000), 0);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gone);
  std::printf("penfetch ended %lld ms after Penpanel's mailbox went\n", static_cast<long long>(took.count()));
  EXPECT_FALSE(foundation::ZLocalMail::IsMailExist(kServer));
}

TEST_F(PenfetchProcessTest, OneInstancePerBrandAndNoConfigurationEndsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  auto second = StartPenfetch("second.out");
  EXPECT_EQ(second->WaitExit(kStartLimitMs), 0);
  EXPECT_TRUE(fetch->Running());
  EXPECT_EQ(MailsOf(762000).size(), 1u);

  Send(R"({"cmd":761313})");
  ASSERT_EQ(fetch->WaitExit(kStartLimitMs), 0);
  fs::remove(program.path() / "Res.rs");
  auto bare = StartPenfetch("bare.out");
  EXPECT_EQ(bare->WaitExit(kStartLimitMs), 0);
  EXPECT_FALSE(foundation::ZLocalMail::IsMailExist(kServer));
}

// A damaged user.dt is replaced; a data folder that cannot be made answers
// statu 0; a hostile address stays inside the data folder; nothing is written
// outside Penfetch's own places.
TEST_F(PenfetchProcessTest, DamagedFilesAndHostileInput) {
  const fs::path userDt = root.path() / "home/.config/NORVI/data/user.dt";
  fs::create_directories(userDt.parent_path());
  std::ofstream(userDt, std::ios::binary) << "\x01\xff garbage";
  std::ofstream(DataDir()) << "a file where the data folder belongs";
  ASSERT_NO_FATAL_FAILURE(StartBoth());

  Send(R"({"cmd":761321,"Url":")" + server.Url("/files/setup.exe") + R"("})");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(762002).size() == 1; }, kStartLimitMs));
  EXPECT_EQ(json::GetInt(MailsOf(762002)[0]["data"], "statu"), 0);
  EXPECT_NE(Log().find("cannot be used"), std::string::npos);
  Json::Value doc;
  ASSERT_TRUE(json::Parse(ReadText(userDt).c_str(), doc));
  EXPECT_EQ(json::GetString(doc, "UUID").size(), 36u);

  fs::remove(DataDir());
  const std::string hostile[] = {server.Url("/files/..%2F..%2Fescape"), server.Url("/files/record.js"),
                                 server.Url("/loop"), server.Url("/cut"), "file:///etc/passwd",
                                 server.Url("/files/setup.exe?name=../../x")};
  for (const std::string& url : hostile) Send(R"({"cmd":761321,"Url":")" + url + R"("})");
  ASSERT_TRUE(WaitUntil([&] { return MailsOf(762002).size() == 1 + std::size(hostile); }, kStartLimitMs));
  const auto answers = MailsOf(762002);
  for (size_t i = 1; i < answers.size(); ++i) {
    const Json::Value& data = answers[i]["data"];
    const std::string url = json::GetString(data, "url");
    EXPECT_EQ(fs::path(json::GetString(data, "FileSavePath")).parent_path().string(), DataDir()) << i;
    EXPECT_EQ(json::GetInt(data, "statu"), url == hostile[std::size(hostile) - 1] ? 1 : 0) << url;
  }
  EXPECT_TRUE(fetch->Running());

  // Every file below the system root is Penfetch's.
  for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = fs::relative(entry.path(), root.path()).string();
    EXPECT_TRUE(rel.rfind("tmp/" + penfetch_test::DataFolderName() + "/", 0) == 0 ||
                rel == "home/.config/NORVI/data/user.dt")
        << rel;
  }
}

}  // namespace
}  // namespace penfetch
