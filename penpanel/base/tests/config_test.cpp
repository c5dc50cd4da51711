/*
 * Checks how configuration, colours, per-language texts, JSON files and application names behave
 * with good, missing and malformed input. The settings live in a shared base state: functions such
 * as LoadAppCfg, SetColorTable and SetLanguage change it and the getters read it, so each test
 * runs in a fixture that installs a fresh state. Most tests go from JSON text through a loader to
 * the getters, and the last one does the same with the shipped files.
 */
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/base/res_pack.h"

#include "foundation/json_helpers.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include "penpanel/base/base_state.h"

namespace penpanel {
namespace {

// Each test has the application's base state of its own.
struct BaseStateTest : ::testing::Test {
  // Built before each test body and destroyed after it, so nothing loaded by one test reaches the
  // next. The aliases below only give this one fixture several suite names.
  InstalledBaseState m_State;
};
using AppCfg = BaseStateTest;
using ColorTable = BaseStateTest;
using AppLists = BaseStateTest;
using DataDir = BaseStateTest;
using ShippedData = BaseStateTest;
using JsonFile = BaseStateTest;

// A parse failure is recorded but does not end the test; the caller goes on with whatever the
// value holds.
Json::Value ParseOrDie(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(foundation::json::Parse(text, v)) << text;
  return v;
}

TEST_F(AppCfg, DefaultsForMissingAndWrongTypes) {
  LoadAppCfg(Json::Value());
  EXPECT_EQ(GetBrandName(), "NORVI");
  EXPECT_EQ(GetDriverMailName(), "NORVI_DriverMail");
  EXPECT_EQ(GetCfgAppMailName(), "NORVI_CfgAppMail");
  EXPECT_EQ(GetServerMailName(), "NORVI_ServerMail");
  EXPECT_EQ(GetWndTitle(), "");
  // Each key takes its own path: texts are trimmed, a number given as a URL reads as empty,
  // KeyboardMode ignores a JSON true but accepts 1, and DisableAdPicLoop accepts 2.
  LoadAppCfg(ParseOrDie(R"({"BrandName":"   ","Mail_Driver":" X ","Url_Plugin":5,"KeyboardMode":true,
                            "DisableAdPicLoop":2})"));
  EXPECT_EQ(GetBrandName(), "");  // blanks only: empty, not the default
  EXPECT_EQ(GetDriverMailName(), "X");
  EXPECT_EQ(GetPluginUrl(), "");
  EXPECT_FALSE(HasPluginUrl());
  EXPECT_FALSE(IsKeyboardMode());
  EXPECT_TRUE(IsDisableAdPicLoop());
  LoadAppCfg(ParseOrDie(R"({"KeyboardMode":1})"));
  EXPECT_TRUE(IsKeyboardMode());
}

// "AppCfgForTest.js" in the program folder, when it parses, replaces the
// configuration the start-up hands over.
TEST_F(AppCfg, TestFileInTheProgramFolderWins) {
  testing_support::TempDir program;
  SetAppDirPath(QString::fromStdString(program.path().string()));
  const QString testFile = QString::fromStdString((program.path() / "AppCfgForTest.js").string());
  const Json::Value given = ParseOrDie(R"({"WndTitle":"given"})");
  struct Case {
    const char* file;  // nullptr: no file
    const char* title;
  } cases[] = {
      {R"({"WndTitle":"test"})", "test"},
      {"{\"WndTitle\":", "given"},
      {nullptr, "given"},
  };
  for (const Case& c : cases) {
    // Clears the previous case's file, so the nullptr case really runs without one.
    QFile::remove(testFile);
    if (c.file) {
      // Closed at the end of this block, so the bytes are on disk before LoadAppCfg reads them.
      QFile f(testFile);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.file);
    }
    // Succeeds in the malformed case too, because the given configuration is used instead.
    EXPECT_TRUE(LoadAppCfg(given));
    EXPECT_EQ(GetWndTitle(), c.title) << (c.file ? c.file : "no file");
    EXPECT_EQ(GetAppCfg()["WndTitle"].asString(), c.title);
  }
}

TEST_F(AppCfg, CustomerCodesAndPerLanguageTexts) {
  LoadAppCfg(ParseOrDie(R"({"CustomerCode":["ab", "", " cd "],
                            "CompanyName":{"English":"Co","CN":"公司"},"Url_Mall_CN":"cn","Url_Mall":"en"})"));
  QStringList codes;
  // The result counts all three array entries, while the list leaves out the blank one and holds
  // the others trimmed and in upper case.
  EXPECT_EQ(GetCustomerCodes(codes), 3);
  EXPECT_EQ(codes, (QStringList{"AB", "CD"}));
  SetLanguage("English");
  EXPECT_EQ(GetCompanyName(), "Co");
  EXPECT_EQ(GetMallUrl(), "en");
  SetLanguage("CN");
  EXPECT_EQ(GetCompanyName(), QStringLiteral("公司"));
  // The key with the language suffix is used for CN; under English the plain "Url_Mall" was read.
  EXPECT_EQ(GetMallUrl(), "cn");
  SetLanguage("Japan");
  // A language without an entry gives an empty text and does not fall back to English.
  EXPECT_EQ(GetCompanyName(), "");
}

TEST_F(ColorTable, HexTextsWithAndWithoutPrefix) {
  SetColorTable(ParseOrDie(R"({"Text":"0xff0bbcd0","HLine":"ff0bbcd0","Odd":"12zz","Btn_BK":""})"));
  EXPECT_EQ(GetColor("Text"), 0xFF0BBCD0u);
  EXPECT_EQ(GetColor("HLine"), 0xFF0BBCD0u);
  // Reading stops at the first character that is not a hex digit, so "12zz" gives 0x12.
  EXPECT_EQ(GetColor("Odd"), 0x12u);
  EXPECT_EQ(GetColor("Missing"), 0u);
  EXPECT_EQ(Colors().Text, 0xFF0BBCD0u);
  EXPECT_EQ(Colors().Btn_BK, 0u);
}

TEST_F(JsonFile, EncodingsBomAndNul) {
  testing_support::TempDir tmp;
  const QString path = QString::fromStdString((tmp.path() / "f.js").string());
  auto write = [&](const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  Json::Value v;
  // A separate copy, because ReadJsonFile may rewrite the path it is given.
  QString p = path;
  // The explicit length of 12 keeps the NUL and the four bytes after it, which a plain C string
  // would cut off. The read succeeds despite that tail.
  write(QByteArray("{\"a\":1}\0tail", 12));
  EXPECT_TRUE(ReadJsonFile(p, v, kJsonUtf8));
  const QString text = "{\"a\":\"\u4e2d\"}";
  // Two bytes per code unit and no byte order mark, so only the encoding argument tells the reader
  // that this is UTF-16.
  write(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
  EXPECT_FALSE(ReadJsonFile(p, v, kJsonUtf8));
  EXPECT_FALSE(ReadJsonFile(p, v, kJsonGbk));
  ASSERT_TRUE(ReadJsonFile(p, v, kJsonUtf16));
  EXPECT_EQ(v["a"].asString(), "\xE4\xB8\xAD");
  write("\xEF\xBB\xBF{\"b\":2}");
  EXPECT_TRUE(ReadJsonFile(p, v, kJsonGbk));  // the mark wins
  // A valid GBK character but not JSON, so the parse fails after decoding.
  write("\xD6\xD0");
  EXPECT_FALSE(ReadJsonFile(p, v, kJsonGbk));
  QString backslashed = path;
  backslashed.replace('/', '\\');
  // The read fails on the content; what matters is that the path is normalised even then.
  EXPECT_FALSE(ReadJsonFile(backslashed, v, kJsonUtf8));
  EXPECT_EQ(backslashed, path);  // the caller's path was normalised
}

TEST_F(AppLists, NamesAreNormalisedInPlace) {
  // No list file in the test program's folder: nothing is special, yet the
  // caller's text is normalised.
  QString name = "  Application Frame Host.EXE ";
  // Trims, lowers the case, removes inner blanks and drops the ".exe" ending.
  EXPECT_FALSE(IsIgnoredApp(name));
  EXPECT_EQ(name, "applicationframehost");
  QString name2 = " ApplicationFrameHost.exe ";
  IsIgnoredApp(name2);
  EXPECT_EQ(name2, "applicationframehost");
}

TEST_F(DataDir, UnderTheBrandInTheGenericDataFolder) {
  // No configuration was loaded, so the folder carries the default brand.
  EXPECT_TRUE(GetDataDir().endsWith("/NORVI/data")) << GetDataDir().toStdString();
  EXPECT_FALSE(GetAppDir().endsWith('/'));
}

}  // namespace
}  // namespace penpanel

namespace penpanel {
namespace {

// The shipped data parses and gives every key and colour its value.
TEST_F(ShippedData, AppCfgAndColorTablesParse) {
  for (const char* rel : {"resources/Res/cfg/AppCfg.json", "resources/Res/skin/UI/Color.json",
                          "resources/Res/skin/UI_light/Color.json"}) {
    QString path = QString::fromStdString(testing_support::SourcePath(rel).string());
    Json::Value v;
    // Stops at the first unreadable file, since the checks below need its content.
    ASSERT_TRUE(ReadJsonFile(path, v, kJsonUtf8)) << rel;
    ASSERT_TRUE(v.isObject()) << rel;
    if (QString(rel).endsWith("Color.json")) {
      SetColorTable(v);
      // A missing colour reads as 0, so a value other than 0 shows that the key is present and was
      // parsed.
      EXPECT_NE(Colors().Color_Norvi, 0u) << rel;
      EXPECT_NE(Colors().Zplateshortcutpage_PadB_rotate_disable, 0u) << rel;
    } else {
      LoadAppCfg(v);
      EXPECT_EQ(GetBrandName(), "NORVI");
      EXPECT_EQ(GetServerMailName(), "NORVI_ServerMail");
    }
  }
}

}  // namespace
}  // namespace penpanel
