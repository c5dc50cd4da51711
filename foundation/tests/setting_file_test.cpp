#include "foundation/setting_file.h"

#include "foundation/json_helpers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace foundation::setting_file {
namespace {

Json::Value Doc(const char *text) {
  Json::Value v;
  EXPECT_TRUE(json::Parse(text, v)) << text;
  return v;
}

// One key read by every program's rule: the strict getter of Penpanel, the
// loose reading of Penfetch, and what a value of another type gives.
TEST(SettingFile, ReadingRulesByRow) {
  struct Row {
    const char *file;
    const BoolKey &key;
    bool read;
    bool loose;
  } rows[] = {
      {R"({})", kEnableFeedback, true, true},
      {R"({"EnableFeedback": false})", kEnableFeedback, false, false},
      {R"({"EnableFeedback": 0})", kEnableFeedback, true,
       false}, // Pensetup's form
      {R"({"EnableFeedback": 1})", kEnableFeedback, true, true},
      {R"({"EnableFeedback": "no"})", kEnableFeedback, true, true},
      {R"({"RecvAdviseMsg": 0})", kRecvAdviseMsg, true, false},
      {R"({"EnableInject": 2})", kEnableInject, true, true},
      {R"({"EnableInject": "yes"})", kEnableInject, false, false},
      {R"({"IsFirstInstall": 0})", kFirstInstall, false, false},
      {R"([1, 2])", kFirstInstall, true, true},
  };
  for (const Row &r : rows) {
    const Json::Value doc = Doc(r.file);
    EXPECT_EQ(Read(doc, r.key), r.read) << r.key.key << " in " << r.file;
    EXPECT_EQ(ReadLoose(doc, r.key), r.loose) << r.key.key << " in " << r.file;
  }
  EXPECT_EQ(Read(Doc(R"({"Skin": 1})"), kSkin), 1);
  EXPECT_EQ(Read(Doc(R"({"Skin": "1"})"), kSkin), 0);
  EXPECT_EQ(Read(Doc(R"({"Language": 7})"), kLanguage), "");
  EXPECT_EQ(Read(Doc(R"({"Language": "CN"})"), kLanguage), "CN");
}

TEST(SettingFile, HotKeyCountsOnlyWithItsKeyMember) {
  HotKey hk;
  EXPECT_FALSE(Read(Doc(R"({"HotKey": {"Ctrl": false, "Shift": true}})"),
                    kShowWndHotKey, hk));
  EXPECT_EQ(hk, (HotKey{false, true, true, false, 84}));
  EXPECT_FALSE(Read(Doc(R"({})"), kChangeScrHotKey, hk));
  EXPECT_EQ(hk.key, 72);
  ASSERT_TRUE(Read(Doc(R"({"HotKey_ChangeScr": {"Win": true, "Key": 321}})"),
                   kChangeScrHotKey, hk));
  EXPECT_EQ(hk, (HotKey{false, false, false, true, 321 & 0xFF}));
}

TEST(SettingFile, WritersRoundTripAndKeepOtherKeys) {
  Json::Value doc = Doc(R"({"Other": "kept"})");
  Write(doc, kSkin, 1);
  Write(doc, kEnableInject, true);
  Write(doc, kLanguage, std::string("English"));
  Write(doc, kShowWndHotKey, HotKey{true, false, true, false, 65});
  WriteAsInt(doc, kEnableFeedback, false);
  EXPECT_EQ(doc["Other"].asString(), "kept");
  EXPECT_EQ(doc["EnableFeedback"], Json::Value(0));
  EXPECT_EQ(doc["HotKey"].getMemberNames().size(), 5u);
  HotKey hk;
  EXPECT_TRUE(Read(doc, kShowWndHotKey, hk));
  EXPECT_EQ(hk, (HotKey{true, false, true, false, 65}));
  EXPECT_EQ(Read(doc, kSkin), 1);
  EXPECT_TRUE(Read(doc, kEnableInject));
  EXPECT_EQ(Read(doc, kLanguage), "English");
  Json::Value none; // a null document becomes an object
  Write(none, kFirstInstall, false);
  EXPECT_FALSE(Read(none, kFirstInstall));
}

TEST(SettingFile, LoadGivesAnObjectOrFalse) {
  testing_support::TempDir dir;
  const std::string path = (dir.path() / kFileName).string();
  Json::Value doc;
  EXPECT_FALSE(Load(path, doc));
  EXPECT_TRUE(doc.isObject());
  for (const char *text : {"not json", "[1]"}) {
    std::ofstream(path) << text;
    EXPECT_FALSE(Load(path, doc)) << text;
    EXPECT_TRUE(doc.isObject() && doc.empty()) << text;
  }
  std::ofstream(path) << R"({"Skin": 1})";
  ASSERT_TRUE(Load(path, doc));
  EXPECT_EQ(Read(doc, kSkin), 1);
}

} // namespace
} // namespace foundation::setting_file
