// Setting.json: defaults, reading rules, the written form.

#include "penpanel/model/settings.h"
#include "penpanel/model/tests/model_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace penpanel {
namespace {

using testing::ReadSettingFile;

// No Setting.json yet, and nothing of it loaded.
class Settings : public testing::ModelTest {
 protected:
  // None of these tests needs the device tables, so the data pack stays closed.
  Settings() : ModelTest(testing::ModelWorld::Packs::kNone) {}
  // The user's Setting.json as the user (or another program) left it.
  static void WriteSettingFile(const std::string& text) {
    std::filesystem::create_directories(testing::DataDirPath());
    std::ofstream(GetSettingFilePath().toStdString(), std::ios::binary) << text;
  }
};

TEST_F(Settings, HotKeyDefaultsAndStoredValues) {
  EXPECT_FALSE(LoadSettings());
  bool shift, ctrl, alt, win;
  int key;
  EXPECT_FALSE(GetShowWndHotKey(shift, ctrl, alt, win, key));
  // 84 is the code of T, so with Ctrl and Alt set this is Ctrl+Alt+T; the 72 below is H.
  EXPECT_EQ(HotKey({shift, ctrl, alt, win, static_cast<uint8_t>(key)}), HotKey({false, true, true, false, 84}));
  EXPECT_FALSE(GetChangeScrHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(key, 72);
  SetShowWndHotKey(true, false, true, false, 65);
  const Json::Value file = ReadSettingFile();
  EXPECT_EQ(file["HotKey"].getMemberNames().size(), 5u);
  EXPECT_EQ(file["HotKey"]["Key"].asInt(), 65);
  // Loading again shows that the values come from the file, not just from the document the setter
  // changed.
  ASSERT_TRUE(LoadSettings());
  EXPECT_TRUE(GetShowWndHotKey(shift, ctrl, alt, win, key));
  EXPECT_EQ(HotKey({shift, ctrl, alt, win, static_cast<uint8_t>(key)}), HotKey({true, false, true, false, 65}));
}

TEST_F(Settings, TypeRulesOfTheFile) {
  WriteSettingFile(R"({"HotKey":{"Ctrl":false,"Shift":true},"RecvAdviseMsg":0,"EnableInject":0,"EnableFeedback":false,
                     "IsFirstInstall":0,"Skin":"dark","Language":7,"Other":"kept"})");
  ASSERT_TRUE(LoadSettings());
  bool shift, ctrl, alt, win;
  int key;
  EXPECT_FALSE(GetShowWndHotKey(shift, ctrl, alt, win, key));  // no "Key": missing
  // The file says false, but without a key code the stored modifiers are dropped together and the
  // default's Ctrl holds.
  EXPECT_TRUE(ctrl);
  EXPECT_TRUE(IsRecvAdviseMsg());   // a number is not a boolean here
  EXPECT_FALSE(IsEnableInject());   // while here it counts
  EXPECT_FALSE(IsEnableFeedback());
  EXPECT_FALSE(IsFirstInstall());
  // A text where a number belongs, and below a number where a text belongs, both read as the
  // default.
  EXPECT_EQ(GetSkin(), 0);
  EXPECT_EQ(GetSettingLanguage(), "");
  EXPECT_EQ(SkinFolderFor(0), "skin/UI_light/");
  EXPECT_EQ(SkinFolderFor(2), "skin/UI/");
  SetSkin(1);
  // The setter rewrites the whole file from the held document, so a member that no getter knows
  // survives.
  EXPECT_EQ(ReadSettingFile()["Other"].asString(), "kept");
}

TEST_F(Settings, DamagedFileGivesDefaultsAndIsReplacedWhole) {
  WriteSettingFile("{\"Skin\":1,");
  EXPECT_FALSE(LoadSettings());
  // The torn text still shows a Skin of 1, yet nothing of it is used.
  EXPECT_EQ(GetSkin(), 0);
  EXPECT_TRUE(IsEnableDeletAppTip());
  SetAutoInstallUpdate(true);
  const Json::Value file = ReadSettingFile();
  // The failed load left an empty document, so only the member just set is written; defaults are
  // not.
  EXPECT_EQ(file.getMemberNames(), std::vector<std::string>{"AutoInstallUpdate"});
}

TEST_F(Settings, FileIsWrittenInTheStyledForm) {
  // No load comes first: the model starts with an empty object, so setters work on it straight
  // away.
  SetShowWndHotKey(false, true, true, false, 84);
  SetSkin(1);
  SetSettingLanguage("zh_CN");
  QFile f(GetSettingFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Members come out sorted by name, not in the order they were set: Skin was set before Language
  // but follows it here.
  EXPECT_EQ(f.readAll().toStdString(),
            "{\n"
            "   \"HotKey\" : {\n"
            "      \"Alt\" : true,\n"
            "      \"Ctrl\" : true,\n"
            "      \"Key\" : 84,\n"
            "      \"Shift\" : false,\n"
            "      \"Win\" : false\n"
            "   },\n"
            "   \"Language\" : \"zh_CN\",\n"
            "   \"Skin\" : 1\n"
            "}\n");
}

}  // namespace
}  // namespace penpanel
