#include "foundation/app_cfg.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/tests/logcfg_zip_writer.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {
using namespace std::string_literals;

struct Expected {
  std::string brand = kBuiltInBrandName;
  std::string cfgApp = kDefaultCfgAppMail;
  std::string driver = kDefaultDriverMail;
  std::string server = kDefaultServerMail;
  std::string uiAppPath;
  std::string langName;
  bool inject = false;
};

// A Res.rs holding `text` as cfg/AppCfg.json (no pack at all for nullopt).
struct Case {
  const char* what;
  std::optional<std::string> text;
  Expected want;
};

Expected With(void (*edit)(Expected&)) {
  Expected e;
  edit(e);
  return e;
}

TEST(AppCfgTest, GettersFollowTheConfigurationOrTheirDefaults) {
  const Case cases[] = {
      {"no pack", std::nullopt, {}},
      {"empty entry", "", {}},
      {"not JSON", "{\"Mail_Driver\": ", {}},
      {"an array", "[1, 2]", {}},
      {"all keys",
       R"({"EnableInject": true, "BrandName": "ACME", "Mail_CfgApp": "A", "Mail_Driver": "B",
           "Mail_Server": "C", "LangName": " zh_CN ", "UIAppPath": " /opt/p/penpanel "})",
       With([](Expected& e) {
         e = {"ACME", "A", "B", "C", " /opt/p/penpanel ", " zh_CN ", true};
       })},
      {"trimmed names", "{\"Mail_Driver\": \"  Driver_X \\t\", \"BrandName\": \"\\nACME \"}",
       With([](Expected& e) {
         e.driver = "Driver_X";
         e.brand = "ACME";
       })},
      {"white space only", "{\"Mail_CfgApp\": \" \\t \", \"Mail_Server\": \"\"}", {}},
      {"byte-order mark and NUL", "\xEF\xBB\xBF{\"Mail_Server\": \"S\"}\0"s,
       With([](Expected& e) { e.server = "S"; })},
      {"wrong types",
       R"({"EnableInject": "yes", "BrandName": 7, "Mail_CfgApp": ["x"], "Mail_Driver": {},
           "Mail_Server": null, "LangName": 1, "UIAppPath": false})",
       {}},
      {"numeric switch", R"({"EnableInject": 1})", With([](Expected& e) { e.inject = true; })},
  };
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    if (c.text) {
      ASSERT_TRUE(logcfg_test::WriteZip(dir.path() / kResPackName,
                                        {{"other.txt", "x"}, {kAppCfgEntry, *c.text}}))
          << c.what;
    }
    ZAppCfg cfg;
    cfg.SetInjectEnabled(!c.want.inject);
    cfg.Load(dir.path());
    EXPECT_EQ(cfg.GetBrandName(), c.want.brand) << c.what;
    EXPECT_EQ(cfg.GetCfgAppMailName(), c.want.cfgApp) << c.what;
    EXPECT_EQ(cfg.GetDriverMailName(), c.want.driver) << c.what;
    EXPECT_EQ(cfg.GetServerMailName(), c.want.server) << c.what;
    EXPECT_EQ(cfg.GetUIAppPath(), c.want.uiAppPath) << c.what;
    EXPECT_EQ(cfg.GetLangName(), c.want.langName) << c.what;
    EXPECT_EQ(cfg.IsInjectEnabled(), c.want.inject) << c.what;
  }
}

Json::Value Param(const char* text) {
  Json::Value v;
  EXPECT_TRUE(json::Parse(text, v)) << text;
  return v;
}

// Commands 1 and 4: the first non-empty UIAppPath stays, LangName and the
// injection switch follow every command.
TEST(AppCfgTest, SetValuesAndTheCachedPath) {
  ZAppCfg cfg;
  cfg.Apply(Param(R"({"Mail_Driver": "D", "LangName": "en"})"));
  EXPECT_EQ(cfg.GetUIAppPath(), "");

  cfg.SetValues(Param(R"({"EnableInject": true, "LangName": "zh"})"));
  EXPECT_TRUE(cfg.IsInjectEnabled());
  EXPECT_EQ(cfg.GetUIAppPath(), "");
  EXPECT_EQ(cfg.GetLangName(), "zh");

  cfg.SetValues(Param(R"({"UIAppPath": "/opt/a/penpanel", "LangName": "ja"})"));
  EXPECT_FALSE(cfg.IsInjectEnabled());
  EXPECT_EQ(cfg.GetUIAppPath(), "/opt/a/penpanel");
  EXPECT_EQ(cfg.GetLangName(), "ja");

  cfg.SetValues(Param(R"({"UIAppPath": "/opt/b/penpanel"})"));
  EXPECT_EQ(cfg.GetUIAppPath(), "/opt/a/penpanel");
  EXPECT_EQ(cfg.GetLangName(), "");
  EXPECT_EQ(cfg.GetDriverMailName(), "D");  // other keys untouched

  // Cached names no longer follow a new configuration.
  cfg.Apply(Param(R"({"Mail_Driver": "E"})"));
  EXPECT_EQ(cfg.GetDriverMailName(), "D");
}

TEST(AppCfgTest, SetValuesCopesWithOddConfigurationsAndParams) {
  for (const char* installed : {"null", "[1]", "\"text\"", "{}"}) {
    ZAppCfg cfg;
    cfg.Apply(Param(installed));
    cfg.SetValues(Param(R"(["UIAppPath"])"));
    EXPECT_EQ(cfg.GetLangName(), "") << installed;
    cfg.SetValues(Param(R"({"UIAppPath": 5, "LangName": "de", "EnableInject": "on"})"));
    EXPECT_EQ(cfg.GetUIAppPath(), "") << installed;
    EXPECT_EQ(cfg.GetLangName(), "de") << installed;
    EXPECT_FALSE(cfg.IsInjectEnabled()) << installed;
  }
}

}  // namespace
}  // namespace foundation
