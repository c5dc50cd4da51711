// The virtual-keyboard store: records by layout type, vk.js in and out, the
// default copy, damaged and hostile files, lookups, add, delete and names.

#include "foundation/json_helpers.h"
#include "penpanel/base/language.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "penpanel/driverlink/vk_list_store.h"

#include <QRegularExpression>

#include <fstream>
#include <sstream>

namespace penpanel {
namespace {

namespace fs = std::filesystem;
using testing::DataDirPath;
using testing::LinkTest;

const QString kModel = QStringLiteral("NORVI_DEV07");

class VKStore : public LinkTest {
 protected:
  fs::path VkPath() const { return DataDirPath() / kVKeyBoardFile; }
  void WriteVk(const std::string& text) {
    fs::create_directories(DataDirPath());
    std::ofstream(VkPath(), std::ios::binary) << text;
  }
  std::string ReadFile(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  Json::Value VkJson() const {
    Json::Value v;
    foundation::json::Parse(ReadFile(VkPath()), v);
    return v;
  }
  static std::string Keys(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"({"EKFunc":1,"Keys":[65],"ShowFunc":2})";
    return s + "]";
  }
};

TEST_F(VKStore, KeyCountIsFixedByTheLayoutTypeWhateverTheFileHolds) {
  struct Row {
    int type, inFile, keys, fromFile;  // keys: count after load; fromFile: how many came from the file
  } rows[] = {{0, 9, 4, 4},  {1, 30, 24, 24}, {1, 5, 24, 5}, {2, 0, 10, 0},
              {2, 12, 10, 10}, {3, 8, 8, 8},  {7, 3, 0, 0}, {-1, 2, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << r.type << ", " << r.inFile << " keys in the file");
    WriteVk(R"({"M1":[{"LayoutType":)" + std::to_string(r.type) + R"(,"GUID":"{g}","Keys":)" + Keys(r.inFile) + "}]}");
    RestartKeyboardStore();
    ASSERT_TRUE(LoadVKeyBoardFile());
    const sVKeyBoard* b = GetVKeyBoardAt("M1", 0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->KeyCount(), r.keys);
    std::vector<sKeyFunc> pad;
    FillDefaultKeypad(pad);
    for (int i = 0; i < b->KeyCount(); ++i) {
      sKeyFunc k;
      ASSERT_TRUE(b->GetKey(i, k));
      if (i < r.fromFile) {
        EXPECT_EQ(k.Keys, std::vector<int32_t>{65}) << i;
      } else if (r.type == kVKeyLayoutRect) {
        EXPECT_TRUE(k.Equals(pad[i])) << i;  // the default keypad fills the rest
      } else {
        EXPECT_TRUE(k.Equals(sKeyFunc())) << i;  // an empty key
      }
    }
  }
}

TEST_F(VKStore, DefaultKeypadIsSixRowsOfFour) {
  std::vector<sKeyFunc> pad;
  FillDefaultKeypad(pad);
  const int codes[24] = {27, 111, 106, 46, 9, 219, 221, 8, 20, 55, 56, 57,
                         109, 52, 53, 54, 107, 49, 50, 51, 192, 48, 110, 13};
  ASSERT_EQ(pad.size(), 24u);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(pad[i].Keys, std::vector<int32_t>{codes[i]}) << "entry " << i + 1;
    EXPECT_EQ(pad[i].EKFunc, kFuncCombo);
    EXPECT_EQ(pad[i].ShowFunc, 2);
    EXPECT_EQ(pad[i].CombKeyMask, (i == 5 || i == 6) ? kModShift : 0) << "entry " << i + 1;
  }
  const sKeyFunc empty = sVKeyBoard(kVKeyLayoutRing).Keys[0];
  EXPECT_EQ(empty.EKFunc, 0u);
  EXPECT_EQ(empty.ShowFunc, 2);
  EXPECT_TRUE(empty.Keys.empty());
}

TEST_F(VKStore, DefaultNameTakesTheFirstFreeCandidate) {
  const QString base = GetVKeyBoardTypeName(kVKeyLayoutRect);
  ASSERT_EQ(base, Translate(QStringLiteral("矩形键盘")));
  auto listOf = [](std::initializer_list<QString> names) {
    VKeyBoardList list;
    for (const QString& n : names) {
      list.push_back(std::make_unique<sVKeyBoard>(kVKeyLayoutRect));
      list.back()->CustomName = n;
    }
    return list;
  };
  EXPECT_EQ(MakeDefaultVKeyBoardName(listOf({}), 1), base);
  EXPECT_EQ(MakeDefaultVKeyBoardName(listOf({base, base + "1"}), 1), base + "2");
  EXPECT_EQ(MakeDefaultVKeyBoardName(listOf({base + "1"}), 1), base);
  EXPECT_EQ(MakeDefaultVKeyBoardName(listOf({base, base + "2"}), 1), base + "1");
  EXPECT_EQ(MakeDefaultVKeyBoardName(listOf({base + " "}), 1), base);  // exact comparison
  VKeyBoardList full = listOf({base});
  for (int n = 1; n <= 49; ++n) full.push_back(std::make_unique<sVKeyBoard>(1)), full.back()->CustomName = base + QString::number(n);
  EXPECT_EQ(MakeDefaultVKeyBoardName(full, 1), base + "49");
  EXPECT_EQ(GetVKeyBoardTypeName(9), Translate(QStringLiteral("错误的键盘类型")));
}

TEST_F(VKStore, MissingFileIsCopiedFromTheDataPackAndRead) {
  ASSERT_FALSE(fs::exists(VkPath()));
  ASSERT_TRUE(LoadVKeyBoardFile());
  const std::string bytes = ReadFile(VkPath());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\0');  // copied unchanged: compact text and its NUL
  std::vector<QString> ids;
  GetVKeyBoardIDs(kModel, ids);
  ASSERT_EQ(ids.size(), 1u);
  const sVKeyBoard* b = FindVKeyBoard(kModel, ids[0]);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LayoutType, kVKeyLayoutRect);
  EXPECT_EQ(b->Size, 0);
  EXPECT_EQ(b->Transparency, 0);  // the default copy has no "Transparency"
  EXPECT_EQ(b->CustomName, QString::fromUtf8("矩形键盘"));
  std::vector<sKeyFunc> pad;
  FillDefaultKeypad(pad);
  for (int i = 0; i < 24; ++i) EXPECT_TRUE(b->Keys[i].Equals(pad[i])) << i;
}

TEST_F(VKStore, DamagedFileIsKeptAsideNeverReplacedUnseen) {
  const char* damaged[] = {"{\"NORVI_DEV07\":[{\"LayoutType\":1,", "[1,2,3]", "null", "\"text\""};
  int n = 0;
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    WriteVk(text);
    RestartKeyboardStore();
    EXPECT_TRUE(LoadVKeyBoardFile());  // the default copy is in use
    EXPECT_EQ(GetVKeyBoardList(kModel).size(), 1u);
    ++n;
    int kept = 0;
    for (const auto& e : fs::directory_iterator(DataDirPath()))
      if (e.path().filename() != "vk.js" && e.path().filename().string().rfind("vk.js", 0) == 0) ++kept;
    EXPECT_EQ(kept, n);  // each damaged file kept under its own name
  }
  EXPECT_EQ(ReadFile(DataDirPath() / "vk.js.bak"), damaged[0]);
}

TEST_F(VKStore, HostileMembersAndElementsAreSkipped) {
  WriteVk(R"({"A":{"x":1},"B":7,"C":[1,"x",null,{"Keys":[]},{"LayoutType":1},{"LayoutType":1,"Keys":{}},
     {"LayoutType":0,"Keys":[7,"x",{"EKFunc":"lots","Keys":"no"},[]],"Size":999999,"Transparency":-40,"CustomName":5,
      "GUID":["x"]}],
     "D":null,"E":[{"LayoutType":2,"Keys":[],"GUID":"{same}"},{"LayoutType":3,"Keys":[],"GUID":"{same}"},
                   {"LayoutType":3,"Keys":[]}]})");
  ASSERT_TRUE(LoadVKeyBoardFile());
  EXPECT_TRUE(GetVKeyBoardList("A").empty());
  EXPECT_TRUE(GetVKeyBoardList("B").empty());
  ASSERT_EQ(GetVKeyBoardList("C").size(), 2u);
  EXPECT_EQ(GetVKeyBoardAt("C", 0)->KeyCount(), 24);  // written without keys: the default keypad
  const sVKeyBoard* c = GetVKeyBoardAt("C", 1);
  EXPECT_EQ(c->KeyCount(), 4);
  EXPECT_EQ(c->Keys[2].EKFunc, 0u);  // mistyped members read as defaults
  EXPECT_TRUE(c->Keys[2].Keys.empty());
  EXPECT_EQ(c->Size, 999999);                   // stored as read; the window clamps
  EXPECT_EQ(c->Transparency, -40);
  EXPECT_TRUE(c->CustomName.isEmpty());
  EXPECT_FALSE(c->GUID.isEmpty());  // a keyboard without an identifier gets one
  // Repeated or missing identifiers would make a keyboard unreachable: each gets its own.
  std::vector<QString> ids;
  GetVKeyBoardIDs("E", ids);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], "{same}");
  EXPECT_NE(ids[1], ids[0]);
  EXPECT_NE(ids[2], ids[1]);
  EXPECT_EQ(FindVKeyBoard("E", ids[1])->LayoutType, kVKeyLayoutHList);
}

TEST_F(VKStore, SaveWritesEveryListStyledAndEmptyListsAsNull) {
  WriteVk(R"({"X":[{"LayoutType":8,"Keys":[{"Future":1}],"GUID":"{f}","CustomName":"later"}]})");
  ASSERT_TRUE(LoadVKeyBoardFile());
  GetVKeyBoardList("ZZ_EMPTY");  // a lookup creates the empty list
  AddVKeyBoard("AA_NEW", kVKeyLayoutRing);
  ASSERT_TRUE(SaveVKeyBoardFile());
  const std::string text = ReadFile(VkPath());
  EXPECT_NE(text.find("\n"), std::string::npos);  // styled
  const Json::Value doc = VkJson();
  EXPECT_TRUE(doc["ZZ_EMPTY"].isNull());
  EXPECT_TRUE(doc.isMember("ZZ_EMPTY"));
  const Json::Value& ring = doc["AA_NEW"][0];
  EXPECT_EQ(ring["LayoutType"].asInt(), 0);
  EXPECT_EQ(ring["Keys"].size(), 4u);
  EXPECT_EQ(ring["Size"].asInt(), 0);
  EXPECT_EQ(ring["Transparency"].asInt(), 0);
  EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$")
                  .match(QString::fromStdString(ring["GUID"].asString()))
                  .hasMatch());
  // A keyboard of a type this build does not know keeps its keys through a save.
  EXPECT_EQ(doc["X"][0]["Keys"][0]["Future"].asInt(), 1);
  RestartKeyboardStore();
  ASSERT_TRUE(LoadVKeyBoardFile());
  EXPECT_EQ(GetVKeyBoardList("X").size(), 1u);
  EXPECT_FALSE(VkJson()["ZZ_EMPTY"].isArray());
  std::vector<QString> ids;
  GetVKeyBoardIDs("ZZ_EMPTY", ids);
  EXPECT_TRUE(ids.empty());
}

TEST_F(VKStore, LookupsAddAndDelete) {
  const QString a = AddVKeyBoard(kModel, kVKeyLayoutRect);
  const QString b = AddVKeyBoard(kModel, kVKeyLayoutRect);
  const QString c = AddVKeyBoard(kModel, kVKeyLayoutVList);
  const QString base = GetVKeyBoardTypeName(kVKeyLayoutRect);
  EXPECT_EQ(FindVKeyBoard(kModel, a)->CustomName, base);
  EXPECT_EQ(FindVKeyBoard(kModel, b)->CustomName, base + "1");
  EXPECT_EQ(GetVKeyBoardAt(kModel, -3), FindVKeyBoard(kModel, a));
  EXPECT_EQ(GetVKeyBoardAt(kModel, 3), nullptr);
  EXPECT_EQ(FindVKeyBoard(kModel, a.toUpper()), nullptr);  // exact text
  EXPECT_EQ(FindVKeyBoard("norvi_dev07", a), nullptr);
  std::vector<QString> ids{"kept"};
  GetVKeyBoardIDs(kModel, ids);  // appends
  EXPECT_EQ(ids, (std::vector<QString>{"kept", a, b, c}));

  sVKeyBoard* first = FindVKeyBoard(kModel, a);
  sKeyFunc key;
  key.EKFunc = kFuncRun;
  key.AppPath = "/bin/true";
  EXPECT_FALSE(first->SetKey(-1, key));
  EXPECT_FALSE(first->SetKey(24, key));
  EXPECT_FALSE(first->GetKey(24, key));
  EXPECT_TRUE(first->SetKey(23, key));
  sKeyFunc back;
  ASSERT_TRUE(first->GetKey(23, back));
  EXPECT_TRUE(back.Equals(key));

  // Deleting moves every later keyboard one place up.
  EXPECT_TRUE(DeleteVKeyBoard(kModel, a));
  EXPECT_FALSE(DeleteVKeyBoard(kModel, a));
  EXPECT_EQ(GetVKeyBoardAt(kModel, 0)->GUID, b);
  EXPECT_EQ(GetVKeyBoardAt(kModel, 1)->GUID, c);
  QString name;
  ASSERT_TRUE(GetVKeyBoardCustomName(kModel, 1, name));
  EXPECT_EQ(name, GetVKeyBoardTypeName(kVKeyLayoutVList));
  EXPECT_EQ(MakeVKeyBoardName(kModel, *GetVKeyBoardAt(kModel, 0)), base);  // the base is free again
}

TEST_F(VKStore, ReplacingAListKeepsOnlyWhatParses) {
  AddVKeyBoard(kModel, kVKeyLayoutRect);
  const Json::Value exported = VKeyBoardListToJson(GetVKeyBoardList(kModel));
  ASSERT_TRUE(exported.isArray());
  SetVKeyBoardList("OTHER_MODEL", exported);
  EXPECT_EQ(GetVKeyBoardList("OTHER_MODEL").size(), 1u);
  EXPECT_EQ(GetVKeyBoardAt("OTHER_MODEL", 0)->ToJson(), exported[0]);
  Json::Value notArray(Json::objectValue);
  notArray["LayoutType"] = 1;
  SetVKeyBoardList(kModel, notArray);
  EXPECT_TRUE(GetVKeyBoardList(kModel).empty());
  EXPECT_TRUE(VKeyBoardListToJson(GetVKeyBoardList(kModel)).isNull());
  // Read as JSON, a list is an array in any case.
  const Json::Value asJson = GetVKeyBoardList("OTHER_MODEL");
  EXPECT_EQ(asJson, exported);
  EXPECT_TRUE(Json::Value(GetVKeyBoardList(kModel)).isArray());
}

TEST_F(VKStore, KeyFunctionsFollowTheirKeyboardAfterADelete) {
  Json::Value section;
  foundation::json::Parse(R"({"KeyGroup":{"0":{"HKeys":{
      "key0":{"EKFunc":268435456,"VKeyBoardNum":0},
      "key1":{"EKFunc":268435456,"VKeyBoardNum":1},
      "key2":{"EKFunc":268435456,"VKeyBoardNum":3},
      "key3":{"EKFunc":1,"VKeyBoardNum":3,"Keys":[65]},
      "key4":{"EKFunc":268435456,"VKeyBoardNum":-2}}}},
    "Apps":[{"PenKeys":{"key1":{"EKFunc":268435456,"VKeyBoardNum":2}}}]})", section);
  EXPECT_EQ(RenumberVKeyBoardFuncs(section, 1), 3);
  const Json::Value& keys = section["KeyGroup"]["0"]["HKeys"];
  EXPECT_EQ(keys["key0"]["VKeyBoardNum"].asInt(), 0);  // before the deleted one: unchanged
  EXPECT_EQ(keys["key1"]["EKFunc"].asInt(), 0);        // the deleted one: no function
  EXPECT_EQ(keys["key2"]["VKeyBoardNum"].asInt(), 2);  // after it: one place up
  EXPECT_EQ(keys["key3"]["VKeyBoardNum"].asInt(), 3);  // not a keyboard function
  EXPECT_EQ(keys["key4"]["VKeyBoardNum"].asInt(), -2);  // names the first, which stays
  EXPECT_EQ(section["Apps"][0]["PenKeys"]["key1"]["VKeyBoardNum"].asInt(), 1);
  Json::Value first = section;
  EXPECT_EQ(RenumberVKeyBoardFuncs(first, 0), 4);  // key0 and key4 named the first; the others move up
  EXPECT_EQ(first["KeyGroup"]["0"]["HKeys"]["key4"]["EKFunc"].asInt(), 0);
}

}  // namespace
}  // namespace penpanel
