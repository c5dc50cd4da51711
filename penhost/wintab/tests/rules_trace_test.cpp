// Tables of the per-application rules and of the trace feed's JSON.
#include <gtest/gtest.h>

#include "foundation/json_helpers.h"
#include <fstream>

#include "penhost/wintab/app_rules.h"
#include "penhost/wintab/monitor_feed.h"
#include "tests/support/copy_data_window.h"
#include "penhost/wintab/tests/wintab_fixture.h"
#include "penhost/wintab/trace_json.h"
#include "penhost/wintab/trace_names.h"

namespace penhost::wintab::testing {
namespace {

TEST(AppRulesTest, Classes) {
  Json::Value doc;
  doc["SAI"].append(" Sai ");
  doc["SAI2"].append("sai2");
  doc["SmoothDraw3"].append("smoothdraw");
  doc["PS"].append("photo");
  doc["PS"].append("sai");
  doc["PS"].append("   ");  // empty after trimming: dropped, it would match every program
  doc["Disable_pkButtons"] = "not a list";
  ZWintabAppRules rules;
  rules.LoadFromJson(doc);
  struct Row {
    const char* caption;
    const char* exe;
    int want;
    const char* traced;
  } rows[] = {
      {"SAI - canvas", "/x/whatever.exe", 1, "SAI - canvas"},
      {"", "/opt/sai/sai.exe", 1, "sai"},
      {"", "/opt/sai/sai2.exe", 2, "sai2"},
      {"  ", "/opt/sai/SAI2.EXE", 2, "SAI2"},
      {"OPENCANVAS", "/opt/photoshop.exe", 4, "photoshop"},
      {"openCanvas 7", "/opt/oc/oc.exe", 0, "openCanvas 7"},
      {"", "/opt/SmoothDraw 4/SmoothDraw4.exe", 3, "SmoothDraw4"},
      {"Krita", "/usr/bin/krita", 0, "Krita"},
      {"", "/usr/bin/gimp", 0, "gimp"},
  };
  for (const Row& r : rows) {
    std::string traced;
    EXPECT_EQ(rules.ClassifyWintabApp(r.caption, r.exe, traced), r.want) << r.caption << " / " << r.exe;
    EXPECT_EQ(traced, r.traced) << r.caption << " / " << r.exe;
  }
  EXPECT_FALSE(rules.IsButtonsDisabledApp("/opt/sai/sai.exe"));
}

TEST(AppRulesTest, MissingOrBrokenFileLeavesEveryListEmpty) {
  testing_support::TempDir dir;
  const auto path = dir.path() / kWintabMapModeFile;
  std::ofstream(path) << "{ not json";
  ZWintabAppRules rules;
  rules.LoadWintabAppRules(path.string());
  std::string traced;
  EXPECT_EQ(rules.ClassifyWintabApp("", "/opt/sai/sai.exe", traced), 0);
  EXPECT_FALSE(rules.IsButtonsDisabledApp("/opt/sai/sai.exe"));
}

TEST(TraceJsonTest, Names) {
  struct Row {
    uint32_t cat, idx;
    const char* category;
    const char* index;
  } rows[] = {{201, 1, "WTI_CURSORS_1", "CSR_NAME"}, {2, 3, "WTI_STATUS", "STA_PKTRATE"},
              {3, 1, "WTI_DEFCONTEXT_0", "CTX_NAME"}, {100, 12, "WTI_DEVICES_0", "DVC_X"},
              {432, 34, "WTI_DDCTXS_32", "CTX_SYSSENSY"}, {300, 109, "WTI_EXTENSIONS", "EXT_MAX"},
              {1, 10, "WTI_INTERFACE", "IFC_NMANAGERS"}, {77, 1, "", ""}, {203, 1, "", ""}};
  for (const Row& r : rows) {
    EXPECT_EQ(CategoryText(r.cat), r.category) << r.cat;
    EXPECT_EQ(IndexName(r.cat, r.idx), r.index) << r.cat << "/" << r.idx;
  }
  EXPECT_EQ(RequestName(REQ_WTConfig), "REQ_WTConfig");
  EXPECT_EQ(RequestName(REQ_ReleaseWT), "REQ_ReleaseWT");
  EXPECT_EQ(RequestName(121), "");
}

TEST(TraceJsonTest, RequestObjects) {
  const Json::Value unserved = RequestToJson(Bytes(ReqHeader{REQ_WTConfig, 5}));
  EXPECT_EQ(unserved.getMemberNames(), (std::vector<std::string>{"PID", "ReqType"}));
  EXPECT_EQ(RequestToJson(Bytes(ReqHeader{4711, 5}))["ReqType"].asString(), "");

  WintabPacket p{};
  p.pkX = -3;
  const Json::Value pkt = PacketToJson(p, 0x15F7);
  EXPECT_EQ(pkt.getMemberNames(),
            (std::vector<std::string>{"pkButtons", "pkContext", "pkCursor", "pkNormalPressure", "pkOrientation",
                                      "pkSerialNumber", "pkStatus", "pkTime", "pkX", "pkY"}));
  EXPECT_EQ(pkt["pkX"].asInt(), -3);

  std::vector<uint8_t> section(kReplySectionSize);
  StoreRecord(section.data(), InfoRecord{{REQ_WTInfoW, 5}, 2, 3, 1, 4});
  Json::Value status = RequestToJson(section);
  EXPECT_EQ(status["wCategory"].asString(), "WTI_STATUS");
  EXPECT_EQ(status["nIndex"].asString(), "STA_PKTRATE");
  EXPECT_TRUE(status["vData"].isNull());
  EXPECT_TRUE(status.isMember("vData"));
}

class TraceFeedTest : public WintabFixture {};

TEST_F(TraceFeedTest, ServedRequestsReachTheMonitor) {
  testing_support::MonitorWindow monitor;
  FindMonitorWnd();
  ASSERT_NE(MonitorWnd(), 0u);
  Send(InfoRecord{{REQ_WTInfoW, 999999}, 201, 1, 0, 0});  // the record's pid is not believed
  Send(ReqHeader{REQ_WTConfig, kPid});
  // The feed's own thread sends them.
  ASSERT_TRUE(testing_support::WaitUntil([&] { return monitor.Requests().size() >= 2; }));
  const auto traces = monitor.Requests();
  ASSERT_EQ(traces.size(), 2u);
  Json::Value info, config;
  ASSERT_TRUE(foundation::json::Parse(traces[0], info));
  ASSERT_TRUE(foundation::json::Parse(traces[1], config));
  EXPECT_EQ(info["ReqType"].asString(), "REQ_WTInfoW");
  EXPECT_EQ(info["PID"].asUInt(), kPid);
  EXPECT_EQ(info["wCategory"].asString(), "WTI_CURSORS_1");
  EXPECT_EQ(info["nIndex"].asString(), "CSR_NAME");
  EXPECT_EQ(info["nDataSize"].asUInt(), 32u);
  EXPECT_EQ(info["vData"]["CSR_NAME"].asString(), "Pressure Stylus");
  EXPECT_EQ(config.getMemberNames(), (std::vector<std::string>{"PID", "ReqType"}));
}

}  // namespace
}  // namespace penhost::wintab::testing
