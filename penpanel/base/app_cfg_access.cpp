/*
 * Answers questions about the application configuration out of one installed foundation::ZAppCfg.
 * LoadAppCfg puts a JSON document into that holder, and the accessors of its keys look them up
 * again at each call, so InstallAppCfg has to come first and a later load changes their answers.
 * Text that is missing or of another type comes back empty or as a built-in default. Some answers
 * also follow the current language, which is likewise asked for at each call.
 */
#include "penpanel/base/app_cfg_access.h"

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/base/string_util.h"

#include <utility>

namespace penpanel {
namespace {

namespace fj = foundation::json;

constexpr const char* kLangChinese = "CN";
constexpr const char* kUpdateListCn = "https://update.norvi.example/update/cn/win/update.xml";
constexpr const char* kUpdateListEn = "https://update.norvi.example/update/en/win/update.xml";

ServiceSlot<foundation::ZAppCfg> g_AppCfg("the application configuration");

const Json::Value& Cfg() { return g_AppCfg.Get().Value(); }

const Json::Value& Key(const char* key) { return fj::Member(Cfg(), key); }

// A text value, or empty for anything else.
QString Text(const char* key) {
  const Json::Value& v = Key(key);
  return v.isString() ? StdToQString(v.asString()) : QString();
}

QString TextOr(const char* key, const char* fallback) {
  const QString t = Text(key);
  // An empty string in the configuration takes the fallback just as a missing key or a number
  // does.
  return t.isEmpty() ? QString(fallback) : t;
}

// A text, or an object of texts keyed by the current language.
QString PerLanguageText(const char* key) {
  const Json::Value& v = Key(key);
  // With the language "CN", {"CN": "A", "EN": "B"} gives "A", while a plain string serves all
  // languages. The temporary behind c_str() lives until the end of this statement, which is long
  // enough for the lookup.
  if (v.isObject()) return StdToQString(fj::GetString(v, QStringToStd(GetLanguage()).c_str()));
  return v.isString() ? StdToQString(v.asString()) : QString();
}

bool IsChinese() { return GetLanguage() == QLatin1String(kLangChinese); }

}  // namespace

void InstallAppCfg(foundation::ZAppCfg* cfg) { g_AppCfg.Install(cfg); }
foundation::ZAppCfg& TheAppCfg() { return g_AppCfg.Get(); }

bool LoadAppCfg(const Json::Value& cfg) {
  QString testPath = GetAppDir() + QChar('/') + QString(kAppCfgForTestFile);
  Json::Value test;
  // The test file replaces `cfg` as a whole and is not merged into it, so a key found only in
  // `cfg` is gone once the file has been read. The path comes from GetAppDir, so the application's
  // folders must be installed before this runs.
  g_AppCfg.Get().Apply(ReadJsonFile(testPath, test, kJsonUtf8) ? std::move(test) : cfg);
  return true;
}

const Json::Value& GetAppCfg() { return Cfg(); }

QString GetBrandName() { return TextOr("BrandName", foundation::kBuiltInBrandName).trimmed(); }
QString GetCfgAppMailName() { return TextOr(protocol::kCfgKeyCfgAppMail, kDefaultCfgAppMail).trimmed(); }
QString GetDriverMailName() { return TextOr(protocol::kCfgKeyDriverMail, kDefaultDriverMail).trimmed(); }
QString GetServerMailName() { return TextOr(protocol::kCfgKeyServerMail, kDefaultServerMail).trimmed(); }
QString GetProjectName() { return Text("ProjectName"); }
QString GetRegDisplayVersion() { return Text("RegDisplayVersion"); }
QString GetPublisher() { return Text("Publisher"); }
QString GetDisplayName() { return Text("DisplayName"); }
QString GetWndTitle() { return Text("WndTitle"); }
QString GetCompanyName() { return PerLanguageText("CompanyName"); }
QString GetDeclaration() { return PerLanguageText("Declaration"); }
// The language picks the key and there is no second try: in Chinese an absent "Url_Mall_CN" gives
// an empty text even when "Url_Mall" is set.
QString GetMallUrl() { return Text(IsChinese() ? "Url_Mall_CN" : "Url_Mall"); }
QString GetManualUrl() { return Text(IsChinese() ? "Url_Manual_CN" : "Url_Manual_EN"); }
QString GetProblemFeedbackUrl() { return Text("Url_ProblemFeedback"); }
QString GetLicenceUrl() { return Text("Url_Licence"); }
QString GetAdUrl() { return Text("Url_Ad"); }
QString GetServerUrl() { return Text("Url_Server"); }
QString GetPluginUrl() { return Text("Url_Plugin"); }
QString GetPluginNoTokenUrl() { return Text("Url_Plugin_NoToken"); }
QString GetPluginCountUrl() { return Text("Url_PluginCount"); }
QString GetTimestampUrl() { return Text("Url_Timestamp"); }
QString GetLoginUrl() { return Text("Url_Login"); }
QString GetRegistUrl() { return Text("Url_Regist"); }
QString GetFindPswdUrl() { return Text("Url_FindPswd"); }

// Returned by value, so the caller's copy stays valid across a later LoadAppCfg.
Json::Value GetCustomerCode() { return Key("CustomerCode"); }

int GetCustomerCodes(QStringList& out) {
  out.clear();
  const Json::Value& codes = Key("CustomerCode");
  if (!codes.isArray()) return 0;
  for (Json::ArrayIndex i = 0; i < codes.size(); ++i) {
    // " ab1 " is added as "AB1" and an entry of blanks alone is left out; the order of the array
    // and its duplicates are kept.
    const QString code = StdToQString(fj::AsString(codes[i])).toUpper().trimmed();
    if (!code.isEmpty()) out << code;
  }
  return static_cast<int>(codes.size());
}

bool IsDisableAdPicLoop() { return fj::AsBool(Key("DisableAdPicLoop"), false); }

bool IsKeyboardMode() {
  const Json::Value& v = Key("KeyboardMode");
  // The number 1 turns the mode on, also when written 1.0, as isIntegral accepts a real without a
  // fraction; true, "1" and a missing key leave it off.
  return v.isIntegral() && !v.isBool() && v.asInt64() == 1;
}

// A URL of blanks alone counts as none here, although GetPluginUrl hands it out unchanged.
bool HasPluginUrl() { return !GetPluginUrl().trimmed().isEmpty(); }

// One update list serves every language; the Chinese list is kept for a
// server that splits them.
QString GetUpdateListUrl() {
  const QString chosen = IsChinese() ? QString(kUpdateListCn) : QString(kUpdateListEn);
  (void)chosen;
  return QString(kUpdateListEn);
}

}  // namespace penpanel
