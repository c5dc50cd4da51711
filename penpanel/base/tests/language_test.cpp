#include "penpanel/base/language.h"

#include "foundation/json_helpers.h"
#include "tests/support/child_process.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include "penpanel/base/base_state.h"

namespace penpanel {
namespace {

// Each test has the application's base state of its own.
struct BaseStateTest : ::testing::Test {
  InstalledBaseState m_State;
};
using Language = BaseStateTest;

Json::Value Table() {
  Json::Value t;
  foundation::json::Parse(R"({"所有程序":{"English":"All programs","Japan":"","CN":"所有程序"},
                              "英语":{"English":"English"},
                              "确定":{"English":"OK","French":"OK"},
                              "好":{"English":"OK"}})", t);
  return t;
}

TEST_F(Language, LocaleTable) {
  struct Row {
    QLocale locale;
    const char* name;
  } rows[] = {{QLocale(QLocale::Chinese, QLocale::Taiwan), "TCN"},
              {QLocale(QLocale::Chinese, QLocale::China), "CN"},
              {QLocale(QLocale::Chinese, QLocale::HongKong), "CN"},
              {QLocale(QLocale::Chinese, QLocale::Singapore), "CN"},
              {QLocale(QLocale::Japanese), "Japan"},
              {QLocale(QLocale::Spanish), "Spaish"},
              {QLocale(QLocale::Portuguese), "Portu"},
              {QLocale(QLocale::Swahili), "English"},
              {QLocale::c(), "CN"}};
  for (const Row& r : rows) EXPECT_EQ(LanguageForLocale(r.locale), r.name) << r.locale.name().toStdString();
}

TEST_F(Language, SetLanguageAndBits) {
  SetLanguage("French");
  SetLanguage("   ");
  EXPECT_EQ(GetLanguage(), "French");
  EXPECT_EQ(LangTypeToName(16), "English");
  EXPECT_EQ(LangTypeToName(3), "English");
  EXPECT_EQ(LangTypeToName(4096), "Spaish");
  SetLanguageByType(8);
  EXPECT_EQ(GetLanguage(), "Japan");
}

TEST_F(Language, TranslateFallsBackToTheSource) {
  SetLangTable(Table());
  SetLanguage("English");
  EXPECT_EQ(Translate(QStringLiteral("所有程序")), "All programs");
  EXPECT_EQ(Translate(QStringLiteral("没有")), QStringLiteral("没有"));
  SetLanguage("Japan");  // an empty translation
  EXPECT_EQ(Translate(QStringLiteral("所有程序")), QStringLiteral("所有程序"));
  SetLanguage(" English ");  // kept with its blanks: no entry matches
  EXPECT_EQ(Translate(QStringLiteral("所有程序")), QStringLiteral("所有程序"));
}

TEST_F(Language, FindSourceTextPicksTheFirstSourceInByteOrder) {
  SetLangTable(Table());
  EXPECT_EQ(FindSourceText("All programs"), QStringLiteral("所有程序"));
  // "好" (E5 A5 BD) sorts before "确定" (E7 A1 AE).
  EXPECT_EQ(FindSourceText("OK"), QStringLiteral("好"));
  EXPECT_EQ(FindSourceText("unknown"), "unknown");
}

TEST_F(Language, LanguageListsAndOwnerRegistry) {
  std::vector<LanguageItem> list{{"x", "y", 0}};
  GetLanguageList(list);
  ASSERT_EQ(list.size(), 14u);
  EXPECT_EQ(list[0].name, "CN");
  EXPECT_EQ(list[2].name, "Japan");
  GetSupportedLanguages(1 | 16 | 512, list);
  ASSERT_EQ(list.size(), 2u);  // Dutch is not offered
  EXPECT_EQ(list[1].name, "English");

  SetLangTable(Table());
  SetLanguage("English");
  int owner = 0;
  EXPECT_EQ(TranslateForOwner(&owner, QStringLiteral("英语")), "English");
  EXPECT_EQ(OwnerSourceText(&owner), QStringLiteral("英语"));
  ForgetOwnerText(&owner);
  EXPECT_EQ(OwnerSourceText(&owner), "");
  ForgetOwnerText(&owner);
}

TEST_F(Language, ShippedTableCoversEveryTextInEnglishAndChinese) {
  QFile f(QString::fromStdString(testing_support::SourcePath("resources/data/Lang.json").string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  Json::Value table;
  ASSERT_TRUE(foundation::json::Parse(f.readAll().toStdString(), table));
  std::vector<LanguageItem> list;
  GetLanguageList(list);
  std::vector<QString> texts{QStringLiteral("所有程序")};
  for (const LanguageItem& item : list) texts.push_back(item.displayName);
  for (const QString& text : texts) {
    const Json::Value& entry = table[text.toStdString()];
    EXPECT_FALSE(foundation::json::GetString(entry, "English").empty()) << text.toStdString();
    EXPECT_FALSE(foundation::json::GetString(entry, "CN").empty()) << text.toStdString();
  }
}

}  // namespace
}  // namespace penpanel
