// The job worker against a real loopback server: pictures with their size
// limits and reuse, the usage-record upload as the server receives it, and
// the download job with its answer.

#include <gtest/gtest.h>


#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <mutex>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "foundation/buffer.h"
#include "foundation/json_helpers.h"
#include "foundation/sys_helpers.h"
#include "foundation/zip_entry.h"
#include "penfetch/core/fetch_cfg.h"
#include "penfetch/core/user.h"
#include "penfetch/tests/fetch_world.h"
#include "penfetch/tests/loopback_server.h"
#include "platform/display/displays.h"

namespace penfetch {
namespace {

namespace fs = std::filesystem;
namespace json = foundation::json;

class TwoScreens final : public platform::IDisplays {
 public:
  std::vector<platform::DisplayDevice> EnumDisplaySettings() override {
    return {{"A-1", 0, 0, 1920, 1080}, {"B-2", 1920, 0, 1280, 1024}};
  }
  std::vector<platform::MonitorDevice> EnumMonitors() override {
    return {{1, "A-1", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
            {2, "B-2", {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false}};
  }
  int GetMonitorDpi(uint64_t) override { return 96; }
};

class RecordingHost final : public IUserHost {
 public:
  void PostCmd(const std::string& cmd, const Json::Value& param) override {
    std::lock_guard g(lock);
    posted.emplace_back(cmd, param);
  }
  void SendToPanel(const Json::Value& mail) override {
    std::lock_guard g(lock);
    mails.push_back(mail);
  }
  platform::IDisplays& Displays() override { return screens; }
  size_t MailCount() {
    std::lock_guard g(lock);
    return mails.size();
  }

  std::mutex lock;
  std::vector<std::pair<std::string, Json::Value>> posted;
  std::vector<Json::Value> mails;
  TwoScreens screens;
};

Json::Value Ad(const std::string& img, const std::string& url = "http://link/") {
  Json::Value v(Json::objectValue);
  v["img"] = img;
  v["url"] = url;
  return v;
}

Json::Value Item(const std::string& imageUrl, const std::string& url) {
  Json::Value v(Json::objectValue);
  v["imageUrl"] = imageUrl;
  v["url"] = url;
  return v;
}

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    penfetch_test::WriteResPack(program.path(),
                                penfetch_test::TestAppCfg(server.Url("/files/loop.json"), server.Url("")));
    ASSERT_TRUE(LoadAppCfg(program.path()));
    LoadAdRecord();
    server.AddFile("pic.jpg", std::string(3000, 'p'));
    server.AddFile("empty.jpg", "");
  }
  void TearDown() override { unsetenv("LC_ALL"); }
  size_t Gets(const std::string& path) {
    size_t n = 0;
    for (const Json::Value& r : server.RequestsTo(path)) n += json::GetString(r, "method") == "GET";
    return n;
  }

  penfetch_test::LoopbackServer server;
  penfetch_test::ScopedFetchRoot root;
  testing_support::TempDir program;
  RecordingHost host;
};

TEST_F(UserTest, CornerPictureLimitsAndRepeats) {
  ZUser user(host);
  // 4194304 bytes pass, one more does not (seen before any download).
  EXPECT_FALSE(user.DownloadAdImage(Ad(server.Url("/claim/4194304"))).isNull());
  EXPECT_TRUE(user.DownloadAdImage(Ad(server.Url("/claim/4194305"))).isNull());
  EXPECT_EQ(Gets("/claim/4194305"), 0u);
  // A picture of size 0 is still fetched.
  const Json::Value shown = user.DownloadAdImage(Ad(server.Url("/files/empty.jpg"), "http://x/"));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(json::GetString(shown, "ImgSavePath"), (root.DataDir() / "ad.jpg").string());
  EXPECT_EQ(json::GetString(shown, "url"), "http://x/");
  // The same address again: nothing downloaded, nothing to show.
  const Json::Value first = user.DownloadAdImage(Ad(" " + server.Url("/files/pic.jpg") + " "));
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(penfetch_test::ReadText(root.DataDir() / "ad.jpg"), std::string(3000, 'p'));
  EXPECT_TRUE(user.DownloadAdImage(Ad(server.Url("/files/pic.jpg"))).isNull());
  EXPECT_EQ(Gets("/files/pic.jpg"), 1u);
  Json::Value record;
  ASSERT_TRUE(foundation::ReadJsonFile((root.DataDir() / "record.js").string(), record, 1));
  EXPECT_EQ(json::GetString(record, "ImgUrl"), server.Url("/files/pic.jpg"));
  // A server claiming a small picture and sending a huge one is cut at the limit.
  server.AddFile("huge.jpg", std::string(5 << 20, 'h'));
  EXPECT_TRUE(user.DownloadAdImage(Ad(server.Url("/lie/huge.jpg"))).isNull());
  EXPECT_EQ(penfetch_test::ReadText(root.DataDir() / "ad.jpg"), std::string(3000, 'p'));
}

TEST_F(UserTest, RotatingPictures) {
  ZUser user(host);
  const std::string pic = server.Url("/files/pic.jpg");
  Json::Value list(Json::arrayValue);
  list.append(Item(pic, "http://one"));
  list.append(Item(server.Url("/files/empty.jpg"), "http://empty"));   // size 0: skipped
  list.append(Item(server.Url("/claim/4194305"), "http://big"));       // too large: skipped
  list.append(Item(server.Url("/files/none.jpg"), "http://missing"));  // 404: left out
  list.append(Item("  ", "http://blank"));
  list.append(Item(pic, "http://two"));  // the same picture again: same file, one download
  const Json::Value result = user.DownloadLoopImages(list);
  ASSERT_EQ(result.size(), 2u) << json::ToStyled(result);
  const std::string file = (root.DataDir() / LoopImageFileName(pic)).string();
  EXPECT_EQ(json::GetString(result[0], "ImgSavePath"), file);
  EXPECT_EQ(json::GetString(result[0], "url"), "http://one");
  EXPECT_EQ(json::GetString(result[1], "ImgSavePath"), file);
  EXPECT_EQ(json::GetString(result[1], "url"), "http://two");
  EXPECT_EQ(Gets("/files/pic.jpg"), 1u);
  EXPECT_FALSE(fs::exists(root.DataDir() / LoopImageFileName(server.Url("/files/none.jpg"))));
  // A file of another size is replaced.
  std::ofstream(file, std::ios::binary) << "short";
  user.DownloadLoopImages(list);
  EXPECT_EQ(penfetch_test::ReadText(file), std::string(3000, 'p'));
  EXPECT_EQ(Gets("/files/pic.jpg"), 2u);

  EXPECT_TRUE(user.DownloadLoopImages(Json::Value(Json::objectValue)).isNull());
  Json::Value failing(Json::arrayValue);
  failing.append(Item(server.Url("/files/none.jpg"), "x"));
  const Json::Value none = user.DownloadLoopImages(failing);
  EXPECT_TRUE(none.isArray());
  EXPECT_EQ(none.size(), 0u);
}

TEST_F(UserTest, LoopQueryAnswersPenpanelEveryTime) {
  server.AddFile("loop.json", R"({"code":0,"msg":"","data":[{"url":"http://l","imageUrl":")" +
                                  server.Url("/files/pic.jpg") + R"("}]})");
  {
    ZUser user(host);
    user.QueueLoopAdQuery();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return host.MailCount() == 1; }, 20000));
  }
  EXPECT_EQ(host.mails[0]["cmd"].asInt(), 762001);
  ASSERT_EQ(host.mails[0]["data"].size(), 1u);
  server.AddFile("loop.json", R"({"code":5,"msg":"no","data":[]})");
  {
    ZUser user(host);
    user.QueueLoopAdQuery();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return host.MailCount() == 2; }, 20000));
  }
  EXPECT_TRUE(host.mails[1]["data"].isNull());
  EXPECT_TRUE(host.mails[1].isMember("data"));
  // No advertisement address: nothing is asked and nothing answered.
  penfetch_test::WriteResPack(program.path(), penfetch_test::TestAppCfg(" ", server.Url("")));
  ASSERT_TRUE(LoadAppCfg(program.path()));
  {
    ZUser user(host);
    user.QueueLoopAdQuery();
  }
  EXPECT_EQ(host.MailCount(), 2u);
}

// The form fields, then the archive's one entry, as the server received them.
TEST_F(UserTest, UsageRecordUpload) {
  Json::Value data(Json::objectValue);
  data["RDCode"] = "  NORVI_DEV01 ";
  data["Record"]["Time"] = 5;
  data["Record"]["Clicks"] = 12;
  {
    ZUser user(host);
    Json::Value empty(Json::objectValue);
    empty["RDCode"] = "   ";
    user.QueueRecord(empty);  // no RD code: nothing sent
    user.QueueRecord(data);
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !server.RequestsTo(kUploadPath).empty(); }, 20000));
  }
  const auto posts = server.RequestsTo(kUploadPath);
  ASSERT_EQ(posts.size(), 1u);
  // The body came as latin-1 text; back to bytes.
  std::string body;
  const std::string text = json::GetString(posts[0], "body");
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      body += static_cast<char>(c);
    } else {
      body += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
    }
  }
  auto field = [&](const std::string& name) {
    const std::string head = "name=\"" + name + "\"  \r\n\r\n ";
    const size_t at = body.find(head);
    if (at == std::string::npos) return std::string("<missing>");
    const size_t start = at + head.size();
    return body.substr(start, body.find(" \r\n", start) - start);
  };
  EXPECT_EQ(field("device_model"), "NORVI_DEV01");
  EXPECT_EQ(field("ab"), "CN");
  EXPECT_EQ(field("user_id"), GetUserID());
  const std::string os = tools::ZSys::GetOSName(tools::ZSys::GetKernel32Version());
  EXPECT_EQ(field("os"), os);
  EXPECT_NE(field("create_time"), "<missing>");
  const std::string fileHead =
      "name=\"binary_data\"; filename=\"data.js\"\r\nContent-Type: application/bin\r\n\r\n";
  const size_t zipAt = body.find(fileHead);
  ASSERT_NE(zipAt, std::string::npos);
  const size_t zipStart = zipAt + fileHead.size();
  const size_t zipEnd = body.rfind("\r\n--");
  const fs::path archive = root.path() / "upload.zip";
  std::ofstream(archive, std::ios::binary) << body.substr(zipStart, zipEnd - zipStart);
  foundation::ZBuffer entry;
  ASSERT_TRUE(foundation::ReadZipEntry(archive, "data.js", entry));
  ASSERT_GT(entry.Size(), 0u);
  EXPECT_EQ(entry.View().back(), '\0');
  Json::Value record;
  ASSERT_TRUE(foundation::ParseJsonText(entry.View(), record, 1));
  EXPECT_EQ(json::GetString(record, "RDCode"), "  NORVI_DEV01 ");
  EXPECT_EQ(json::GetInt(record, "Clicks"), 12);
  EXPECT_GT(json::GetInt64(record, "Time"), 1000000000);  // replaced by the current time
  EXPECT_EQ(json::GetString(record, "Region"), "CN");
  EXPECT_EQ(json::GetString(record, "OS"), os);
  EXPECT_EQ(json::GetString(record, "UserID"), GetUserID());
  const Json::Value& screens = record["SystemInfo"]["screenInfo"];
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1]["width"].asInt(), 1280);
  EXPECT_EQ(screens[1]["height"].asInt(), 1024);
  EXPECT_EQ(screens[0]["mliw"].asInt(), 0);
}

TEST_F(UserTest, RecordWithoutRecordMemberHoldsOnlyTheSixMembers) {
  Json::Value record = BuildUsageRecord(Json::Value(), "X", host.screens, "Linux", 77);
  EXPECT_EQ(record.getMemberNames(),
            (std::vector<std::string>{"OS", "RDCode", "Region", "SystemInfo", "Time", "UserID"}));
}

TEST_F(UserTest, DownloadJobAnswers) {
  server.AddFile("setup.exe", std::string(2048, 's'));
  {
    ZUser user(host);
    user.QueueDownload(server.Url("/files/setup.exe"));
    user.QueueDownload("");
    user.QueueDownload(server.Url("/files/none.exe"));
    ASSERT_TRUE(testing_support::WaitUntil([&] { return host.MailCount() == 3; }, 20000));
  }
  // Downloads run side by side: their answers come in any order.
  auto answer = [&](const std::string& url) {
    for (const Json::Value& m : host.mails)
      if (m["data"].isObject() && json::GetString(m["data"], "url") == url) return m["data"];
    return Json::Value();
  };
  for (const Json::Value& m : host.mails) EXPECT_EQ(m["cmd"].asInt(), 762002);
  const Json::Value ok = answer(server.Url("/files/setup.exe"));
  EXPECT_EQ(json::GetString(ok, "FileSavePath"), (root.DataDir() / "setup.exe").string());
  EXPECT_EQ(ok["statu"].asInt(), 1);
  EXPECT_TRUE(ok["statu"].isInt());
  EXPECT_EQ(penfetch_test::ReadText(root.DataDir() / "setup.exe"), std::string(2048, 's'));
  const auto empty = [](const Json::Value& m) { return m["data"].isNull(); };
  EXPECT_EQ(std::count_if(host.mails.begin(), host.mails.end(), empty), 1);
  EXPECT_EQ(answer(server.Url("/files/none.exe"))["statu"].asInt(), 0);
}

TEST(DownloadNameTest, SafeNamesOnly) {
  struct Case {
    const char* address;
    const char* name;
  };
  const Case cases[] = {
      {"http://h/a/setup.exe", "setup.exe"},
      {"http://h/a/setup.exe?v=2&x=../y", "setup.exe"},
      {"http://h\\dir\\p.zip", "p.zip"},
      {"http://h/a/", ""},
      {"http://h/..", ""},
      {"http://h/record.js", ""},
      {"http://h/ad.jpg", ""},
      {"http://h/x.part", ""},
      {"http://h/a b:c*.bin", "a_b_c_.bin"},
      {"http://h/安装.exe", "安装.exe"},
  };
  for (const Case& c : cases) EXPECT_EQ(DownloadFileName(c.address), c.name) << c.address;
}

}  // namespace
}  // namespace penfetch
