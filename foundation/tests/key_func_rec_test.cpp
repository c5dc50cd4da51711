#include "foundation/key_func_rec.h"

#include "foundation/json_helpers.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

Json::Value Doc(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(json::Parse(text, v)) << text;
  return v;
}

// A stored key code as read (and written back), and the virtual key Penhost presses for it.
TEST(KeyFuncRec, KeyCodesKeepTheirValueAndPressTheirLowByte) {
  struct Row {
    const char* stored;
    int32_t read;
    uint8_t pressed;
  } rows[] = {
      {"0", 0, 0},         {"255", 255, 255},       {"256", 256, 0},     {"-1", -1, 255},
      {"\"65\"", 0, 0},    {"null", 0, 0},          {"65.9", 65, 65},    {"true", 1, 1},
      {"511", 511, 255},   {"4294967362", 66, 66},  {"[65]", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored);
    ZKeyFuncRec rec;
    ASSERT_TRUE(ParseKeyFunc(Doc(std::string(R"({"Keys":[17,)") + r.stored + "]}"), rec));
    ASSERT_EQ(rec.Keys, (std::vector<int32_t>{17, r.read}));
    EXPECT_EQ(KeyCodeBytes(rec.Keys), (std::vector<uint8_t>{17, r.pressed}));
    EXPECT_EQ(KeyFuncToJson(rec)["Keys"][1].asInt(), r.read);
  }
}

TEST(KeyFuncRec, MissingAndMistypedMembersReadAsZeroOrEmpty) {
  ZKeyFuncRec fresh;
  EXPECT_EQ(fresh.ShowFunc, kShowFuncFresh);
  ZKeyFuncRec rec;
  rec.Keys = {1};
  rec.Text = "old";
  ParseKeyFunc(Doc(R"({"EKFunc":"7","Keys":{"a":1},"ShowFunc":[],"AppPath":12,"CombKeyMask":2,"CustomName":"Mine"})"),
               rec);
  ZKeyFuncRec want;
  want.ShowFunc = 0;  // missing is 0, not the fresh record's 2
  want.CombKeyMask = 2;
  want.CustomName = "Mine";
  EXPECT_EQ(rec, want);
  ParseKeyFunc(Doc("[1,2]"), rec);
  want.CombKeyMask = 0;
  want.CustomName.clear();
  EXPECT_EQ(rec, want);

  for (const auto& [stored, bits] : {std::pair{"2147483648", 0x80000000u}, {"4294967297", 1u}, {"-1", 0xFFFFFFFFu}}) {
    ParseKeyFunc(Doc(std::string(R"({"EKFunc":)") + stored + "}"), rec);
    EXPECT_EQ(rec.EKFunc, bits) << stored;
  }
}

TEST(KeyFuncRec, WrittenRecordReadsBackWithEveryMember) {
  ZKeyFuncRec rec;
  rec.EKFunc = 0x80000001u;
  rec.MouseKeyFun = 5;
  rec.ModifyKeyForMouse = 0x8;
  rec.ToolFun = 2;
  rec.Multimedia = 4;
  rec.ShowFunc = 1;
  rec.PreciseV = -3;
  rec.ScrollV = 7;
  rec.KeyGroupNum = 2;
  rec.VKeyBoardNum = 1;
  rec.mekIndex = 3;
  rec.CombKeyMask = 0x5;
  rec.Keys = {91, 300};
  rec.Text = "h\xC3\xA9llo";
  rec.AppPath = "/usr/bin/paint";
  rec.CustomName = "Mine";
  rec.PluginAppPath = "/opt/p";
  rec.PluginCmd = "x";
  const Json::Value v = KeyFuncToJson(rec);
  EXPECT_EQ(v.getMemberNames().size(), 18u);
  EXPECT_TRUE(v["EKFunc"].isUInt());
  ZKeyFuncRec back;
  ParseKeyFunc(Doc(json::ToCompact(v)), back);
  EXPECT_EQ(back, rec);
  EXPECT_TRUE(KeyFuncToJson(ZKeyFuncRec())["Keys"].isNull());
}

TEST(KeyFuncRec, DialKeyListsReadTheirLowBytesAndNeedAModifierMask) {
  struct Row {
    const char* stored;
    bool read;
    ZMuxKeyListRec want;
  } rows[] = {
      {R"({"ModifyKey":3,"Keys":[65,256,-1,"x"]})", true, {3, {65, 0, 255, 0}}},
      {R"({"ModifyKey":4294967295,"Keys":{"a":1}})", true, {0xFFFFFFFFu, {}}},
      {R"({"ModifyKey":"2"})", true, {0, {}}},
      {R"({"Keys":[65]})", false, {}},
      {"[1]", false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored);
    ZMuxKeyListRec list{9, {1, 2}};
    EXPECT_EQ(ParseMuxKeyList(Doc(r.stored), list), r.read);
    EXPECT_EQ(list, r.want);
  }
  EXPECT_EQ(json::ToCompact(MuxKeyListToJson({1, {}})), R"({"ModifyKey":1})");
  EXPECT_EQ(json::ToCompact(MuxKeyListToJson({6, {65, 255}})), R"({"Keys":[65,255],"ModifyKey":6})");
}

TEST(KeyFuncRec, FileTextIsCompactSortedWithSixteenDigitsAndOneZeroByte) {
  const Json::Value doc = Doc("{\"b\": {\"z\": 0.1, \"a\": 1.0, \"m\": 2.5e-7}, \"a\": [\"\xC3\xA9\", null]}");
  EXPECT_EQ(EKeySettingText(doc), std::string("{\"a\":[\"\xC3\xA9\",null],\"b\":{\"a\":1.0,\"m\":2.5e-07,\"z\":0.1}}") + '\0');
}

}  // namespace
}  // namespace foundation
