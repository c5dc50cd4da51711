// The key and dial records of EKeySetting.dt through both programs:
// Penpanel's store and records here, Penhost's settings model in another
// process. The shipped default comes back byte for byte, and so do codes above
// 255, custom names and every member of a dial record.

#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_func.h"
#include "key_record_walk.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "tests/support/child_process.h"

#include <optional>

namespace penpanel {
namespace {

using testing::LinkTest;

class KeyRecordFiles : public LinkTest {
 protected:
  // Every record of the document through sKeyFunc; the number of records.
  static int ThroughPanelRecords() {
    return key_record_test::ForEachKeyRecord(EKeyDocument(), [](Json::Value& rec) {
      sKeyFunc func;
      func.FromJson(rec);
      rec = func.ToJson();
    });
  }
  // The members of every "MKeys" object of the document.
  static int DialRecords(const Json::Value& v) {
    if (!v.isObject() && !v.isArray()) return 0;
    int count = v.isObject() && v["MKeys"].isObject() ? static_cast<int>(v["MKeys"].size()) : 0;
    for (const Json::Value& child : v) count += DialRecords(child);
    return count;
  }
  // Penhost's pass over the file; with `dials`, it fails unless it read that many dial records.
  static std::optional<int> RunHost(std::optional<int> dials = std::nullopt) {
    std::vector<std::string> args = {(testing::DataDirPath() / kEKeySettingFile).string()};
    if (dials) args.push_back(std::to_string(*dials));
    testing_support::ChildProcess host(PENSUITE_EKEY_HOST_RECORDS, args);
    if (!host.Started()) return std::nullopt;
    return host.WaitExit(30000);
  }
};

TEST_F(KeyRecordFiles, ShippedDefaultComesBackByteForByteThroughBothPrograms) {
  const std::string shipped = TheDataPack().ReadFile(kEKeySettingFile).toStdString();
  ASSERT_FALSE(shipped.empty());
  EXPECT_GT(ThroughPanelRecords(), 100);
  ASSERT_TRUE(SaveEKeySetting());
  EXPECT_EQ(StoreBytes(), shipped);

  ASSERT_EQ(RunHost(), std::optional<int>(0));
  EXPECT_EQ(StoreBytes(), shipped);

  ASSERT_TRUE(LoadEKeySetting());
  EXPECT_GT(ThroughPanelRecords(), 100);
  ASSERT_TRUE(SaveEKeySetting());
  EXPECT_EQ(StoreBytes(), shipped);
}

TEST_F(KeyRecordFiles, CodesAbove255AndCustomNamesSurviveBothPrograms) {
  WriteStore(R"({"NORVI_DEV07":{"ScreenNum":0}})");
  sKeyFunc func;
  func.EKFunc = kFuncCombo;
  func.CombKeyMask = kModCtrl;
  func.Keys = {256, 65, -1};
  func.CustomName = QString::fromUtf8("Mine \xC3\xA9");
  EKeyDocument()["NORVI_DEV07"]["HKeys"]["key0"] = func.ToJson();
  ASSERT_TRUE(SaveEKeySetting());
  const std::string saved = StoreBytes();
  EXPECT_NE(saved.find(R"("Keys":[256,65,-1])"), std::string::npos);

  ASSERT_EQ(RunHost(), std::optional<int>(0));
  EXPECT_EQ(StoreBytes(), saved);
  ASSERT_TRUE(LoadEKeySetting());
  sKeyFunc back;
  back.FromJson(EKeyDocument()["NORVI_DEV07"]["HKeys"]["key0"]);
  EXPECT_EQ(back.Keys, func.Keys);
  EXPECT_EQ(back.CustomName, func.CustomName);
}

TEST_F(KeyRecordFiles, DialRecordsKeepEveryMemberThroughBothPrograms) {
  UseDevice("NORVI_DEV15");
  sMuxKeyCfg dial;
  ASSERT_TRUE(GetDialCfg(1, dial));  // the shipped default record
  ASSERT_EQ(dial.groups.size(), 4u);
  dial.CurGroupIndex = 2;
  dial.Reverse = true;
  dial.Sensibility = 3;
  MuxKeyGroup& custom = dial.GetOrAddGroup(0);
  custom.CurMuxFuncClass = kMuxClassCustom;
  custom.KeyL = {kModCtrl | kModAlt, {90, 255}};
  custom.KeyR = {kModShift, {}};
  dial.GetOrAddGroup(1).CurMuxFuncClass = kMuxClassMouse;
  dial.GetOrAddGroup(1).MouseModifyKey = 0;
  MuxKeyGroup& app = dial.GetOrAddGroup(2);
  app.CurMuxFuncClass = kMuxClassApp;
  app.AppName = "Premiere Pro";
  app.FindAppClass("Premiere Pro")->SetCurFuncIndex(2);
  dial.GetOrAddGroup(3).CurMuxFuncClass = kMuxClassMultimedia;
  dial.GetOrAddGroup(3).MultimediaFuncIndex = 2;
  ASSERT_TRUE(SetDialCfg(1, dial));
  const std::string saved = StoreBytes();

  // Penhost reads every dial record of the file, the shipped ones and this one, and writes them back unchanged.
  ASSERT_EQ(RunHost(DialRecords(EKeyDocument())), std::optional<int>(0));
  EXPECT_EQ(StoreBytes(), saved);

  ASSERT_TRUE(LoadEKeySetting());
  sMuxKeyCfg back;
  ASSERT_TRUE(GetDialCfg(1, back));
  EXPECT_EQ(back.ToJson(), dial.ToJson());
  EXPECT_EQ(back.FindGroup(0)->CurFuncText(false), dial.FindGroup(0)->CurFuncText(false));
  EXPECT_EQ(back.FindGroup(2)->FindAppClass("premiere pro")->CurFuncName(), QString::fromUtf8("时间单位缩放"));
}

}  // namespace
}  // namespace penpanel
