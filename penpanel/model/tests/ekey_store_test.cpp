// EKeySetting.dt: first start, the save format, damaged files kept aside, the
// merge with Penhost's write-backs, the whole file's export.

#include "foundation/json_helpers.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/model/tests/model_fixture.h"
#include "tests/support/temp_dir.h"

#include <fstream>

namespace penpanel {
namespace {

namespace fs = std::filesystem;
using testing::DataDirPath;
using testing::ModelTest;

class EKeyStore : public ModelTest {
 protected:
  fs::path File() const { return DataDirPath() / kEKeySettingFile; }
  std::vector<fs::path> Damaged() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(DataDirPath()))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    return out;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(EKeyStore, FirstStartCopiesTheDefaultByteForByte) {
  ASSERT_FALSE(fs::exists(File()));
  ASSERT_TRUE(LoadEKeySetting());
  EXPECT_EQ(StoreBytes(), TheDataPack().ReadFile(kEKeySettingFile).toStdString());
  EXPECT_TRUE(DeviceSection("NORVI_DEV07"));
  EXPECT_EQ(GetEKeySettingPath().toStdString(), File().string());
}

TEST_F(EKeyStore, SaveWritesCompactSortedTextWithOneZeroByte) {
  WriteStore("\xEF\xBB\xBF{\"B\":{\"z\":1,\"a\":0.5,\"m\":1.0}}");  // a byte-order mark and no zero byte load
  EKeyDocument()["A"]["x"] = 0.1;
  ASSERT_TRUE(SaveEKeySetting());
  EXPECT_EQ(StoreBytes(), std::string("{\"A\":{\"x\":0.1},\"B\":{\"a\":0.5,\"m\":1.0,\"z\":1}}") + '\0');
  ASSERT_TRUE(LoadEKeySetting());
  EXPECT_EQ(EKeyDocument()["B"]["m"].asDouble(), 1.0);
}

// The file is in place when the save returns; the copy of the last good save
// follows on its own thread and ends as the newest save, with no temporary file left.
TEST_F(EKeyStore, CopyOfTheLastSaveFollowsTheSave) {
  WriteStore(R"({"M":{"Brightness":1}})");
  for (int brightness : {2, 3, 4}) {
    EKeyDocument()["M"]["Brightness"] = brightness;
    ASSERT_TRUE(SaveEKeySetting());
    EXPECT_EQ(StoreJson()["M"]["Brightness"].asInt(), brightness);
  }
  const fs::path copy = File().string() + kEKeyBackupSuffix;
  EXPECT_TRUE(testing_support::WaitUntil([&] { return Read(copy) == StoreBytes(); }, 10000));
  for (const auto& e : fs::directory_iterator(DataDirPath()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(EKeyStore, DamagedFileIsKeptAsideAndTheLastGoodSaveComesBack) {
  WriteStore(R"({"NORVI_DEV07":{"ScreenNum":1}})");
  EKeyDocument()["NORVI_DEV07"]["ScreenNum"] = 2;
  ASSERT_TRUE(SaveEKeySetting());
  const std::string good = StoreBytes();
  std::ofstream(File(), std::ios::binary) << R"({"NORVI_DEV07":{"Scre)";  // torn mid-write
  ASSERT_TRUE(LoadEKeySetting());
  EXPECT_EQ(StoreBytes(), good);
  EXPECT_EQ(EKeyDocument()["NORVI_DEV07"]["ScreenNum"].asInt(), 2);
  ASSERT_EQ(Damaged().size(), 1u);
  EXPECT_EQ(Read(Damaged()[0]), R"({"NORVI_DEV07":{"Scre)");

  // Without a good save the default copy comes back; the damaged file is still kept.
  fs::remove(File().string() + kEKeyBackupSuffix);
  std::ofstream(File(), std::ios::binary) << "[1,2";
  ASSERT_TRUE(LoadEKeySetting());
  EXPECT_EQ(StoreBytes(), TheDataPack().ReadFile(kEKeySettingFile).toStdString());
  EXPECT_EQ(Damaged().size(), 2u);
}

TEST_F(EKeyStore, FileOfWrongKindsLoadsAndReadsAsDefaults) {
  WriteStore(R"({"NORVI_DEV07":[1,2],"NORVI_DEV06":{"Apps":{"x":1},"KeyGroup":7,"DPens":"no"}})");
  EXPECT_FALSE(DeviceSection("NORVI_DEV07"));
  EXPECT_TRUE(DeviceSection("NORVI_DEV06"));
  EXPECT_FALSE(DeviceSection(""));
}

// Penhost writes "ScreenNum" and a dial's "CurGroupIndex" back itself: a save
// keeps them unless this document changed the same member.
TEST_F(EKeyStore, SaveKeepsPenhostsWriteBacks) {
  WriteStore(R"({"M":{"ScreenNum":0,"Brightness":1,"KeyGroup":{"0":{"MKeys":{"MKey0":{"CurGroupIndex":0}}}}}})");
  std::ofstream(File(), std::ios::binary)
      << R"({"M":{"ScreenNum":1,"Brightness":1,"KeyGroup":{"0":{"MKeys":{"MKey0":{"CurGroupIndex":3}}}}}})";
  EKeyDocument()["M"]["Brightness"] = 4;
  ASSERT_TRUE(SaveEKeySetting());
  Json::Value saved = StoreJson();
  EXPECT_EQ(saved["M"]["Brightness"].asInt(), 4);
  EXPECT_EQ(saved["M"]["ScreenNum"].asInt(), 1);
  EXPECT_EQ(saved["M"]["KeyGroup"]["0"]["MKeys"]["MKey0"]["CurGroupIndex"].asInt(), 3);

  // Our own change of the same member wins.
  std::ofstream(File(), std::ios::binary) << foundation::json::ToCompact([&] {
    Json::Value v = saved;
    v["M"]["ScreenNum"] = 5;
    return v;
  }());
  EKeyDocument()["M"]["ScreenNum"] = 2;
  ASSERT_TRUE(SaveEKeySetting());
  EXPECT_EQ(StoreJson()["M"]["ScreenNum"].asInt(), 2);
}

TEST_F(EKeyStore, WholeFileExportWritesTheDocument) {
  WriteStore(R"({"M":{"a":1}})");
  const fs::path out = DataDirPath() / "all.dt";
  ASSERT_TRUE(ExportEKeySetting(QString::fromStdString(out.string())));
  EXPECT_EQ(Read(out), std::string(R"({"M":{"a":1}})") + '\0');
  EXPECT_FALSE(ExportEKeySetting("/proc/no/such/place"));
}

}  // namespace
}  // namespace penpanel
