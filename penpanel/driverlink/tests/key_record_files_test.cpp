// The key records of EKeySetting.dt through both programs: Penpanel's store
// and records here, Penhost's settings model in another process. The shipped
// default comes back byte for byte, and so do codes above 255 and custom names.

#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/ekey_store.h"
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
  static std::optional<int> RunHost() {
    testing_support::ChildProcess host(PENSUITE_EKEY_HOST_RECORDS,
                                       {(testing::DataDirPath() / kEKeySettingFile).string()});
    if (!host.Started()) return std::nullopt;
    return host.WaitExit(30000);
  }
};

TEST_F(KeyRecordFiles, ShippedDefaultComesBackByteForByteThroughBothPrograms) {
  const std::string shipped = TheDataPack().ReadFile(kEKeySettingFile).toStdString();
  ASSERT_FALSE(shipped.empty());
  ASSERT_TRUE(LoadEKeySetting());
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

}  // namespace
}  // namespace penpanel
