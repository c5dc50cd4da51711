// Suite configuration and translation table: where they come from, their
// fallbacks, the language choice and the guards on the suite's names.

#include <gtest/gtest.h>

#include <filesystem>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "InstallUpdateUninstall/tests/tool_fixture.h"
#include "platform/core/json_util.h"

namespace {
namespace fs = std::filesystem;
using tool_test::ScopedRoot;
using tool_test::WriteFile;

// Goes to LoadSuiteConfig as the resource number. The module written below stores its text under
// "JSON_APPCFG/179", so that key and this number must change together.
constexpr int kConfigId = 179;
constexpr int kLangId = 178;

struct ConfigCase {
  const char* name;
  const char* resource;  // nullptr: no resource
  const char* file;      // nullptr: no ProjectController.json
  bool loaded;
  const char* project;
};

TEST(ToolSuiteConfig, ResourceWinsThenFileThenNothing) {
  const ConfigCase cases[] = {
      {"both", R"({"ProjectName":"FromResource"})", R"({"ProjectName":"FromFile"})", true, "FromResource"},
      {"bad resource", "{not json", R"({"ProjectName":"FromFile"})", true, "FromFile"},
      {"bom resource", "\xEF\xBB\xBF{\"ProjectName\":\"Bom\"}", nullptr, true, "Bom"},
      {"file only", nullptr, R"({"ProjectName":"FromFile"})", true, "FromFile"},
      {"neither", nullptr, nullptr, false, ""},
      {"bad both", "[", "{", false, ""},
  };
  for (const auto& c : cases) {
    ScopedRoot root;
    // The configuration is shared by the whole process, so each row starts from an empty value.
    // Without this, "neither" and "bad both" could still report the project name a previous row
    // loaded.
    tools::SetSuiteConfig(Json::Value());
    std::map<std::string, std::string> resources;
    if (c.resource) resources["JSON_APPCFG/179"] = c.resource;
    tool_test::WriteModule(root.path() / "prog/pensetup", resources);
    if (c.file) WriteFile(root.path() / "prog/ProjectController.json", c.file);
    EXPECT_EQ(tools::LoadSuiteConfig((root.path() / "prog/pensetup").string(), kConfigId,
                                     (root.path() / "prog").string()),
              c.loaded) << c.name;
    EXPECT_EQ(tools::GetProjectName(), c.project) << c.name;
  }
}

TEST(ToolSuiteConfig, GettersAndKeyboardMode) {
  // Only the whole number 1 switches the mode on: the text "1", the number 2 and 1.5 do not. The
  // [1] row makes the top level an array, so the getters must cope with a value that has no
  // members.
  const std::pair<const char*, bool> modes[] = {
      {R"({"KeyboardMode":1})", true}, {R"({"KeyboardMode":"1"})", false}, {R"({"KeyboardMode":2})", false},
      {R"({})", false}, {R"([1])", false}, {R"({"KeyboardMode":1.5})", false},
  };
  for (const auto& [text, keyboard] : modes) {
    Json::Value v;
    ASSERT_TRUE(platform::json::Parse(text, v));
    tools::SetSuiteConfig(v);
    EXPECT_EQ(tools::IsKeyboardMode(), keyboard) << text;
    EXPECT_EQ(tools::GetBrandName(), "") << text;
    EXPECT_EQ(tools::GetWndMarkName(), "WndMark") << text;
  }
  tools::SetSuiteConfig(tool_test::ShippedConfig());
  EXPECT_EQ(tools::GetWndMarkName(), "NORVIWndMark");
  EXPECT_EQ(tools::GetMainExeName(), "penpanel");
  // Clears the shared configuration so that later tests in this process do not inherit the shipped
  // names.
  tools::SetSuiteConfig(Json::Value());
}

TEST(ToolSuiteConfig, NamesThatWouldPointTheRemovalElsewhereAreRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"Penpanel", true}, {"", false}, {"   ", false}, {"../etc", false}, {"a/b", false},
      {"a\\b", false},    {"..", false}, {" Penpanel", false},
  };
  // CheckSuiteNames returns an empty text when the names are usable and a message otherwise. A
  // separator of either kind, a bare ".." and a blank name are refused, and so is " Penpanel": the
  // leading blank is not trimmed away.
  for (const auto& [project, usable] : cases) {
    Json::Value c = tool_test::ShippedConfig();
    c["ProjectName"] = project;
    tools::SetSuiteConfig(c);
    EXPECT_EQ(tools::CheckSuiteNames().empty(), usable) << "'" << project << "'";
  }
  for (const char* key : {"DisplayName", "BrandName"}) {
    Json::Value c = tool_test::ShippedConfig();
    c.removeMember(key);
    tools::SetSuiteConfig(c);
    EXPECT_NE(tools::CheckSuiteNames(), "") << key;
  }
  tools::SetSuiteConfig(Json::Value());
}

TEST(ToolSuiteConfig, DataFolderFallsBackToTheDocumentsOnlyAndStays) {
  ScopedRoot root;
  // Nothing exists: the local application-data folder, never the program's own folder.
  EXPECT_EQ(tools::GetDataDir(), root.paths().localAppData.string() + "/NORVI/data");
  // The documents folder appears only after the first answer. The answer must not move, or data
  // written earlier in the run would be left behind in the other place.
  fs::create_directories(root.paths().documents);
  EXPECT_EQ(tools::GetDataDir(), root.paths().localAppData.string() + "/NORVI/data");  // cached
  // Setting up another root opens the choice again. With only the documents folder present that
  // one wins; the third root has both folders and goes back to the local application-data one.
  tool_test::ScopedRoot second;
  fs::create_directories(second.paths().documents);
  EXPECT_EQ(tools::GetDataDir(), second.paths().documents.string() + "/NORVI/data");
  tool_test::ScopedRoot third;
  fs::create_directories(third.paths().localAppData);
  fs::create_directories(third.paths().documents);
  EXPECT_EQ(tools::GetDataDir(), third.paths().localAppData.string() + "/NORVI/data");
}

TEST(ToolTranslation, LanguageFromLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh_TW.UTF-8", "TCN"}, {"zh_HK.UTF-8", "CN"}, {"zh_CN.UTF-8", "CN"}, {"zh_SG", "CN"},
      {"en_GB.UTF-8", "English"}, {"vi_VN", "English"}, {"de_DE.UTF-8@euro", "German"},
      {"ja_JP", "Japan"}, {"pt_BR", "Portu"}, {"es_ES", "Spaish"}, {"ms_MY", "Malaysian"},
      {"C", "CN"}, {"C.UTF-8", "CN"}, {"POSIX", "CN"}, {"", "CN"},
  };
  // The encoding and modifier do not count: "de_DE.UTF-8@euro" gives German. Of the Chinese
  // locales listed only zh_TW maps to TCN, vi_VN falls back to English, and an empty, C or POSIX
  // locale gives CN.
  for (const auto& [locale, name] : cases) {
    EXPECT_EQ(tools::LanguageNameForId(tools::LanguageIdFromLocale(locale)), name) << locale;
  }
}

TEST(ToolTranslation, TableFromDataPackElseResourceAndLangCfgOverride) {
  ScopedRoot root;
  fs::path prog = root.path() / "prog";
  // The pack says "Close" and the module's resource says "Shut" for the same text, so the English
  // answer shows which source was loaded.
  const char* table = R"({"关闭":{"English":"Close","Japan":"閉じる","Dutch":""},"卸载":{"English":"Remove"}})";
  tool_test::WriteFile(prog / "data.rs", tool_test::MakeZip({{"Lang.json", table}}));
  tool_test::WriteModule(prog / "uninstall", {{"JSON/178", R"({"关闭":{"English":"Shut"}})"}});
  std::string module = (prog / "uninstall").string();

  ASSERT_TRUE(tools::LoadTranslationTable(module, kLangId, prog.string()));
  tools::ChooseUiLanguage(0x0407, prog.string());  // German Windows, no Lang.cfg
  EXPECT_EQ(tools::GetLanguage(), "German");
  EXPECT_EQ(tools::TranslateText("关闭"), "关闭");  // no German member
  WriteFile(prog / "Lang.cfg", R"({"LangType":"Japan"})");
  tools::ChooseUiLanguage(0x0407, prog.string());
  EXPECT_EQ(tools::TranslateText("关闭"), "閉じる");
  // A blank LangType counts as no choice, so the language id decides: 0x0409 gives English. The
  // number 7 further down is ignored in the same way.
  WriteFile(prog / "Lang.cfg", R"({"LangType":"   "})");
  tools::ChooseUiLanguage(0x0409, prog.string());
  EXPECT_EQ(tools::TranslateText("关闭"), "Close");
  EXPECT_EQ(tools::TranslateText("不在表中"), "不在表中");
  tools::SetLanguage("Dutch");
  EXPECT_EQ(tools::TranslateText("关闭"), "关闭");  // empty translation
  WriteFile(prog / "Lang.cfg", R"({"LangType":7})");
  tools::ChooseUiLanguage(0x0409, prog.string());
  EXPECT_EQ(tools::GetLanguage(), "English");

  // With the pack gone, the same call falls back to the module's resource. The last check has
  // neither source and must fail.
  fs::remove(prog / "data.rs");
  ASSERT_TRUE(tools::LoadTranslationTable(module, kLangId, prog.string()));
  tools::SetLanguage("English");
  EXPECT_EQ(tools::TranslateText("关闭"), "Shut");
  EXPECT_FALSE(tools::LoadTranslationTable((prog / "none").string(), kLangId, prog.string()));
}

}  // namespace
