#include "penhost/settings/usage_records.h"

#include "fixture_files.h"
#include "penhost/settings/ekey_cfg.h"
#include "platform/core/clock.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ps = penhost::settings;

namespace {

class UsageRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<platform::ManualClock>();
    platform::InstallClock(clock);
    auto path = dir.path() / "EKeySetting.dt";
    settings_test::WriteText(path, R"({"ABC_T1": {"ScreenNum": 1}})");
    ASSERT_TRUE(cfg.LoadEKeyCfg(path));
  }
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  std::shared_ptr<platform::ManualClock> clock;
  testing_support::TempDir dir;
  ps::ZEKeyCfg cfg;
  std::vector<std::pair<std::string, Json::Value>> sent;
  ps::ZUsageRecords usage{cfg, [this](const std::string& box, const Json::Value& mail) {
                            sent.emplace_back(box, mail);
                          },
                          "NORVI_ServerMail"};
};

TEST_F(UsageRecordsTest, CountersByApplicationAndKind) {
  usage.CountKeyUse("ABC_T1", "", ps::kUsageHKey, 3, 0);
  usage.CountKeyUse("ABC_T1", "  ", ps::kUsageHKey, 3, 0);
  usage.CountKeyUse("ABC_T1", "C:\\Tools\\Painter.exe", ps::kUsagePKey, 1, 0);
  usage.CountKeyUse("ABC_T1", "/opt/Painter.exe ", ps::kUsageMKey, 0, 2);
  usage.CountKeyUse("ABC_T1", "", 9, 4, 0);
  Json::Value rec = usage.Snapshot()["ABC_T1"]["Record"];
  EXPECT_EQ(rec["AllApp"]["HKey"]["key3"].asInt(), 2);
  EXPECT_EQ(rec["AllApp"]["HKey"]["key4"].asInt(), 1);  // unknown kinds count as express keys
  EXPECT_EQ(rec["Painter.exe"]["PKey"]["key1"].asInt(), 1);
  EXPECT_EQ(rec["Painter.exe"]["MKey"]["Group2"]["key0"].asInt(), 1);
}

TEST_F(UsageRecordsTest, DisconnectSendsTheRecordAndDropsIt) {
  usage.RecordDevConnect("ABC_T1");
  usage.CountKeyUse("ABC_T1", "", ps::kUsageSKey, 0, 0);
  clock->Advance(std::chrono::seconds(100));
  usage.RecordDevDisconnect("ABC_T1");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, "NORVI_ServerMail");
  const Json::Value& mail = sent[0].second;
  EXPECT_EQ(mail["cmd"].asInt(), 761317);
  EXPECT_EQ(mail["data"]["RDCode"].asString(), "ABC_T1");
  const Json::Value& record = mail["data"]["Record"];
  EXPECT_EQ(record["ConnectTime"].asInt64(), 1700000000);
  EXPECT_EQ(record["DisconnectTime"].asInt64(), 1700000100);
  EXPECT_EQ(record["EkCfg"]["ScreenNum"].asInt(), 1);
  EXPECT_EQ(record["Record"]["AllApp"]["SKey"]["key0"].asInt(), 1);
  EXPECT_FALSE(usage.Snapshot().isMember("ABC_T1"));
}

TEST_F(UsageRecordsTest, DeviceWithoutPressesSendsNothing) {
  usage.RecordDevConnect("ABC_NONE");
  EXPECT_TRUE(usage.Snapshot()["ABC_NONE"]["EkCfg"].isNull());
  usage.RecordDevDisconnect("ABC_NONE");
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(usage.Snapshot().isMember("ABC_NONE"));
}

TEST_F(UsageRecordsTest, StopSendsEveryRecordInNameOrderAndKeepsThem) {
  usage.CountKeyUse("ZZ_B", "", ps::kUsageHKey, 0, 0);
  usage.CountKeyUse("AA_A", "", ps::kUsageHKey, 0, 0);
  usage.RecordDevConnect("MM_C");  // no presses
  usage.SendAllUsageRecords();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].second["data"]["RDCode"].asString(), "AA_A");
  EXPECT_EQ(sent[1].second["data"]["RDCode"].asString(), "ZZ_B");
  EXPECT_FALSE(sent[0].second["data"]["Record"].isMember("DisconnectTime"));
  EXPECT_TRUE(usage.Snapshot().isMember("ZZ_B"));
}

}  // namespace
