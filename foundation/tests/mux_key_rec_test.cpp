#include "foundation/mux_key_rec.h"

#include "foundation/json_helpers.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

constexpr auto kStored = AppClassReading::StoredQuickFuncs;
constexpr auto kPresets = AppClassReading::PresetQuickFuncs;

Json::Value Doc(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(json::Parse(text, v)) << text;
  return v;
}

// A complete group with every class read, then the members of `patch` set over it (a null member removes it).
Json::Value Group(const std::string& patch) {
  Json::Value g = Doc(R"({"CurMuxFuncClass": 2, "AppName": "Photoshop",
    "Default": {"MuxFuncClass": 1, "CurFuncIndex": 2},
    "Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 1, "Keys": [90]}, "KeyR": {"ModifyKey": 2, "Keys": [89]}},
    "Mouse": {"MuxFuncClass": 3, "ModifyKeyForMouse": 4},
    "Multimedia": {"MuxFuncClass": 4, "CurFuncIndex": 1},
    "vectsAppFuncClass": [{"MuxFuncClass": 5, "AppName": "Photoshop", "CurFuncIndex": 2, "QuickFuncs": ["a", "b"]}]})");
  const Json::Value p = Doc(patch);
  for (const std::string& name : p.getMemberNames()) {
    if (p[name].isNull()) g.removeMember(name);
    else g[name] = p[name];
  }
  return g;
}

// What one group reads as under both readings.
struct Read {
  bool ok = false;
  ZMuxKeyGroupRec stored, presets;
};

Read ReadGroup(const std::string& patch) {
  Read r;
  r.presets = FreshMuxKeyGroup(kPresets);
  const bool a = ParseMuxKeyGroup(Group(patch), r.stored, kStored);
  const bool b = ParseMuxKeyGroup(Group(patch), r.presets, kPresets);
  EXPECT_EQ(a, b) << patch;
  r.ok = a;
  return r;
}

TEST(MuxKeyRec, ClassesFallBackToWhatTheGroupHeld) {
  struct Row {
    const char* patch;
    int defIndex;
    std::vector<uint8_t> keyL, keyR;
    uint16_t mouse;
    int media;
  } rows[] = {
      {"{}", 2, {90}, {89}, 4, 1},
      {R"({"Default": {"MuxFuncClass": 1, "CurFuncIndex": 9}, "Multimedia": {"MuxFuncClass": 4, "CurFuncIndex": 5}})",
       3, {90}, {89}, 4, 2},
      {R"({"Default": {"MuxFuncClass": 1, "CurFuncIndex": -2}, "Multimedia": {"MuxFuncClass": 4, "CurFuncIndex": -1}})",
       0, {90}, {89}, 4, 0},
      {R"({"Default": {"MuxFuncClass": 4, "CurFuncIndex": 2}, "Multimedia": {"MuxFuncClass": 4}})",
       0, {90}, {89}, 4, 0},
      {R"({"Default": {"MuxFuncClass": 1, "CurFuncIndex": "2"}})", 0, {90}, {89}, 4, 1},
      {R"({"Default": [1, 2], "Mouse": 3, "Multimedia": "x"})", 0, {90}, {89}, 1, 0},
      // Each key list on its own: one without "ModifyKey" is empty, the other is read.
      {R"({"Custom": {"MuxFuncClass": 2, "KeyL": {"Keys": [90]}, "KeyR": {"ModifyKey": 2, "Keys": [89]}}})",
       2, {}, {89}, 4, 1},
      {R"({"Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 1, "Keys": [300, -1, "x"]},
                   "KeyR": {"ModifyKey": 2, "Keys": 89}}})",
       2, {44, 255, 0}, {}, 4, 1},
      {R"({"Custom": {"MuxFuncClass": 2, "KeyL": {"ModifyKey": 1, "Keys": [90]}}})", 2, {}, {}, 4, 1},
      {R"({"Custom": {"MuxFuncClass": 1, "KeyL": {"ModifyKey": 1, "Keys": [90]}, "KeyR": {"ModifyKey": 1}}})",
       2, {}, {}, 4, 1},
      // The mouse class needs its class number only: without a mask it has no modifier.
      {R"({"Mouse": {"MuxFuncClass": 3}})", 2, {90}, {89}, 0, 1},
      {R"({"Mouse": {"MuxFuncClass": 2, "ModifyKeyForMouse": 7}})", 2, {90}, {89}, 1, 1},
      {R"({"Mouse": {"MuxFuncClass": 3, "ModifyKeyForMouse": 65543}})", 2, {90}, {89}, 7, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.patch);
    const Read r = ReadGroup(row.patch);
    ASSERT_TRUE(r.ok);
    for (const ZMuxKeyGroupRec* g : {&r.stored, &r.presets}) {
      EXPECT_EQ(g->CurMuxFuncClass, 2);
      EXPECT_EQ(g->DefaultFuncIndex, row.defIndex);
      EXPECT_EQ(g->KeyL.Keys, row.keyL);
      EXPECT_EQ(g->KeyR.Keys, row.keyR);
      EXPECT_EQ(g->ModifyKeyForMouse, row.mouse);
      EXPECT_EQ(g->MultimediaFuncIndex, row.media);
    }
  }
}

TEST(MuxKeyRec, GroupNeedsItsSixMembersButNotItsApplicationClasses) {
  for (const char* missing : {"CurMuxFuncClass", "AppName", "Default", "Custom", "Mouse", "Multimedia"}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(ReadGroup(std::string(R"({")") + missing + R"(": null})").ok);
  }
  ZMuxKeyGroupRec g;
  EXPECT_FALSE(ParseMuxKeyGroup(Json::Value(), g, kStored));
  EXPECT_FALSE(ParseMuxKeyGroup(Doc("[1]"), g, kPresets));

  // Without an array of classes the group keeps the classes it started with.
  for (const char* patch : {R"({"vectsAppFuncClass": null})", R"({"vectsAppFuncClass": {"a": 1}})"}) {
    SCOPED_TRACE(patch);
    const Read r = ReadGroup(patch);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.stored.AppClasses.empty());
    EXPECT_EQ(r.presets.AppClasses, FreshMuxKeyGroup(kPresets).AppClasses);
    EXPECT_EQ(r.stored.KeyL.Keys, (std::vector<uint8_t>{90}));
  }
  const Read empty = ReadGroup(R"({"vectsAppFuncClass": []})");
  EXPECT_TRUE(empty.stored.AppClasses.empty());
  EXPECT_TRUE(empty.presets.AppClasses.empty());
}

TEST(MuxKeyRec, ApplicationClassesByReading) {
  const Read r = ReadGroup(R"({"vectsAppFuncClass": [
    {"MuxFuncClass": 5, "AppName": "Photoshop", "CurFuncIndex": 9, "QuickFuncs": ["x", 3]},
    {"MuxFuncClass": 5, "AppName": "Krita", "CurFuncIndex": 1},
    {"MuxFuncClass": 5, "AppName": "Lightroom", "CurFuncIndex": 0, "QuickFuncs": "x"},
    {"MuxFuncClass": 4, "AppName": "Other", "CurFuncIndex": 0, "QuickFuncs": []},
    {"MuxFuncClass": 5, "AppName": "NoIndex", "QuickFuncs": []},
    7]})");
  ASSERT_TRUE(r.ok);
  // Stored: the class's own list, which it needs.
  ASSERT_EQ(r.stored.AppClasses.size(), 1u);
  EXPECT_EQ(r.stored.AppClasses[0], (ZMuxAppFuncClassRec{"Photoshop", {"x", ""}, 9}));
  // Presets: the built-in list by exact name (none for Krita); a stored list is not read.
  ASSERT_EQ(r.presets.AppClasses.size(), 3u);
  EXPECT_EQ(r.presets.AppClasses[0], (ZMuxAppFuncClassRec{"Photoshop", AppQuickFuncs("Photoshop"), 9}));
  EXPECT_EQ(r.presets.AppClasses[0].QuickFuncs.size(), 6u);
  EXPECT_EQ(r.presets.AppClasses[1], (ZMuxAppFuncClassRec{"Krita", {}, 1}));
  EXPECT_EQ(r.presets.AppClasses[2], (ZMuxAppFuncClassRec{"Lightroom", {"调整选中滑动条"}, 0}));
  EXPECT_TRUE(AppQuickFuncs("photoshop").empty());

  EXPECT_NE(r.stored.FindAppClass("  PHOTOSHOP\t"), nullptr);
  EXPECT_EQ(r.stored.FindAppClass("Photo"), nullptr);
}

TEST(MuxKeyRec, RecordNeedsItsFiveMembersAndKeepsTheGroupsThatRead) {
  const std::string full = R"({"Number": 2, "CurGroupIndex": 7, "MKeyType": -1, "Reverse": true, "Sensibility": "3",
    "mapMuxFunc": {"FuncGroup_0": )" + json::ToCompact(Group("{}")) + R"(,
                   "FuncGroup_1": {"CurMuxFuncClass": 1}, "FuncGroup_9": )" +
                           json::ToCompact(Group(R"({"CurMuxFuncClass": 9})")) + "}}";
  for (AppClassReading reading : {kStored, kPresets}) {
    ZMKeyStateRec rec;
    ASSERT_TRUE(ParseMKeyState(Doc(full), rec, reading));
    EXPECT_EQ(rec.Number, 2);
    EXPECT_EQ(rec.CurGroupIndex, 7);  // stepping wraps it; reading keeps it
    EXPECT_EQ(rec.MKeyType, 0xFFFFFFFFu);
    EXPECT_TRUE(rec.Reverse);
    EXPECT_EQ(rec.Sensibility, 0);
    ASSERT_EQ(rec.groups.size(), 2u);
    EXPECT_NE(rec.FindFuncGroup(0), nullptr);
    EXPECT_EQ(rec.FindFuncGroup(1), nullptr);
    ASSERT_NE(rec.FindFuncGroup(9), nullptr);
    EXPECT_EQ(rec.FindFuncGroup(9)->CurMuxFuncClass, 9);  // an unknown class is kept (and runs nothing)
    EXPECT_EQ(rec.FindFuncGroup(-1), nullptr);
  }
  for (const char* missing : {"Number", "CurGroupIndex", "MKeyType", "Reverse", "Sensibility"}) {
    SCOPED_TRACE(missing);
    Json::Value v = Doc(full);
    v.removeMember(missing);
    ZMKeyStateRec rec;
    rec.groups["FuncGroup_5"] = {};
    EXPECT_FALSE(ParseMKeyState(v, rec, kStored));
    EXPECT_TRUE(rec.groups.empty());
    EXPECT_EQ(rec.Number, 0);
  }
  ZMKeyStateRec rec;
  EXPECT_TRUE(ParseMKeyState(Doc(R"({"Number": 1, "CurGroupIndex": 0, "MKeyType": 4, "Reverse": false,
    "Sensibility": 1, "mapMuxFunc": [1]})"), rec, kStored));
  EXPECT_TRUE(rec.groups.empty());
}

TEST(MuxKeyRec, LayoutFormGivesPresetGroupsByIndex) {
  const std::string layout = R"({"MKeyType": 2, "FuncGroupCount": 4,
    "group0": {"CurMuxFuncClass": 1, "Default": {"MuxFuncClass": 1, "CurFuncIndex": 7}, "Custom": {}, "Mouse": {},
               "Multimedia": {}},
    "group1": {"CurMuxFuncClass": 1, "Default": {}, "Custom": {}, "Multimedia": {}},
    "group2": {"CurMuxFuncClass": 3, "Default": {}, "Custom": {}, "Mouse": {"MuxFuncClass": 3, "ModifyKeyForMouse": 6},
               "Multimedia": {}},
    "group4": {"CurMuxFuncClass": 4, "Default": {}, "Custom": {}, "Mouse": {}, "Multimedia": {}}})";
  ZMKeyStateRec rec;
  rec.Number = 5;
  ASSERT_TRUE(ParseMKeyLayout(Doc(layout), rec));
  EXPECT_EQ(rec.Number, 0);
  EXPECT_EQ(rec.MKeyType, 2u);
  ASSERT_EQ(rec.groups.size(), 2u);
  ASSERT_NE(rec.FindFuncGroup(0), nullptr);
  EXPECT_EQ(rec.FindFuncGroup(0)->DefaultFuncIndex, 3);
  EXPECT_EQ(rec.FindFuncGroup(0)->AppClasses, FreshMuxKeyGroup(kPresets).AppClasses);
  ASSERT_NE(rec.FindFuncGroup(2), nullptr);
  EXPECT_EQ(rec.FindFuncGroup(2)->ModifyKeyForMouse, 6);

  for (const char* count : {"-3", "\"x\"", "1e12", "100"}) {
    SCOPED_TRACE(count);
    Json::Value v = Doc(layout);
    v["FuncGroupCount"] = Doc(std::string("[") + count + "]")[0];
    EXPECT_TRUE(ParseMKeyLayout(v, rec));
    EXPECT_LE(rec.groups.size(), 3u);
  }
  EXPECT_FALSE(ParseMKeyLayout(Doc(R"({"MKeyType": 4})"), rec));
  EXPECT_FALSE(ParseMKeyState(Doc(layout), rec, kPresets));
}

TEST(MuxKeyRec, WriterFormAndRoundTrip) {
  ZMKeyStateRec rec;
  rec.Number = 1;
  ZMuxKeyGroupRec g;
  g.CurMuxFuncClass = kMuxClassApp;
  g.AppName = "Krita";
  g.KeyR = {3, {65, 255}};
  g.AppClasses = {{"Krita", {}, 1}, {"Lightroom", {"调整选中滑动条"}, 0}};
  rec.groups["FuncGroup_0"] = g;
  ZMuxKeyGroupRec bare;
  bare.ModifyKeyForMouse = 0;
  rec.groups["FuncGroup_1"] = bare;
  EXPECT_EQ(EKeySettingText(MKeyStateToJson(rec)),
            std::string(
                R"({"CurGroupIndex":0,"MKeyType":4,"Number":1,"Reverse":false,"Sensibility":1,"mapMuxFunc":{)"
                R"("FuncGroup_0":{"AppName":"Krita","CurMuxFuncClass":5,"Custom":{"KeyL":{"ModifyKey":0},)"
                R"("KeyR":{"Keys":[65,255],"ModifyKey":3},"MuxFuncClass":2},)"
                R"("Default":{"CurFuncIndex":0,"MuxFuncClass":1},)"
                R"("Mouse":{"ModifyKeyForMouse":1,"MuxFuncClass":3},"Multimedia":{"CurFuncIndex":0,"MuxFuncClass":4},)"
                R"("vectsAppFuncClass":[{"AppName":"Krita","CurFuncIndex":1,"MuxFuncClass":5},)"
                R"({"AppName":"Lightroom","CurFuncIndex":0,"MuxFuncClass":5,"QuickFuncs":["调整选中滑动条"]}]},)"
                R"("FuncGroup_1":{"AppName":"","CurMuxFuncClass":1,)"
                R"("Custom":{"KeyL":{"ModifyKey":0},"KeyR":{"ModifyKey":0},)"
                R"("MuxFuncClass":2},"Default":{"CurFuncIndex":0,"MuxFuncClass":1},"Mouse":{"ModifyKeyForMouse":0,)"
                R"("MuxFuncClass":3},"Multimedia":{"CurFuncIndex":0,"MuxFuncClass":4}}}})") +
                '\0');

  // Stored quick functions come back as written; a class without them is left out.
  ZMKeyStateRec back;
  ASSERT_TRUE(ParseMKeyState(MKeyStateToJson(rec), back, kStored));
  ZMKeyStateRec want = rec;
  want.groups["FuncGroup_0"].AppClasses.erase(want.groups["FuncGroup_0"].AppClasses.begin());
  EXPECT_EQ(back, want);
  // Read over the presets, the group without classes keeps them.
  ASSERT_TRUE(ParseMKeyState(MKeyStateToJson(rec), back, kPresets));
  EXPECT_EQ(back.groups["FuncGroup_0"], g);
  EXPECT_EQ(back.groups["FuncGroup_1"].AppClasses, FreshMuxKeyGroup(kPresets).AppClasses);
  EXPECT_EQ(EKeySettingText(MKeyStateToJson(ZMKeyStateRec{})),
            std::string(R"({"CurGroupIndex":0,"MKeyType":4,"Number":0,"Reverse":false,"Sensibility":1})") + '\0');
}

}  // namespace
}  // namespace foundation
