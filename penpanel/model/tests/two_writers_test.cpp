// Penpanel's store and Penhost's settings model write EKeySetting.dt at the
// same time from two processes: neither loses the other's change.

#include "foundation/json_helpers.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/model/tests/model_fixture.h"
#include "tests/support/child_process.h"

namespace penpanel {
namespace {

using testing::ModelTest;

class TwoWriters : public ModelTest {};

TEST_F(TwoWriters, NeitherLosesTheOthersChange) {
  WriteStore(R"({"NORVI_DEV07":{"ScreenNum":0,"Brightness":1}})");
  constexpr int kHostWrites = 60;
  constexpr int kPanelWrites = 60;
  testing_support::ChildProcess host(
      PENSUITE_EKEY_HOST_WRITER, {(testing::DataDirPath() / kEKeySettingFile).string(), "NORVI_DEV07",
                                  std::to_string(kHostWrites)});
  ASSERT_TRUE(host.Started());
  for (int i = 1; i <= kPanelWrites; ++i) {
    EKeyDocument()["NORVI_DEV07"]["Brightness"] = i;
    ASSERT_TRUE(SaveEKeySetting());
  }
  ASSERT_EQ(host.WaitExit(30000), 0);
  const Json::Value file = StoreJson();
  EXPECT_EQ(file["NORVI_DEV07"]["Brightness"].asInt(), kPanelWrites);
  EXPECT_EQ(file["NORVI_DEV07"]["ScreenNum"].asInt(), kHostWrites);
  // Our next save keeps Penhost's last write too.
  EKeyDocument()["NORVI_DEV07"]["Brightness"] = 0;
  ASSERT_TRUE(SaveEKeySetting());
  EXPECT_EQ(StoreJson()["NORVI_DEV07"]["ScreenNum"].asInt(), kHostWrites);
}

}  // namespace
}  // namespace penpanel
