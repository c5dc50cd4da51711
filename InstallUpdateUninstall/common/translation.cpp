#include "InstallUpdateUninstall/common/translation.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/tool_zip.h"
#include "foundation/buffer.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "platform/core/json_util.h"

namespace tools {
namespace json = platform::json;

namespace {

constexpr uint16_t kLangChineseTaiwan = 0x0404;
constexpr uint16_t kLangChinese = 0x0804;
constexpr uint16_t kLangEnglishUs = 0x0409;
constexpr uint16_t kPrimaryMask = 0x03FF;

std::mutex g_Lock;  // guards both values below
Json::Value g_Table;
std::string g_Language;

// Primary language -> table name; every other language is "English".
constexpr std::pair<uint16_t, const char*> kPrimaryNames[] = {
    {0x01, "Arabic"}, {0x04, "CN"},      {0x07, "German"},    {0x0A, "Spaish"}, {0x0C, "French"},
    {0x10, "Italian"}, {0x11, "Japan"},  {0x12, "Korean"},    {0x13, "Dutch"},  {0x15, "Polish"},
    {0x16, "Portu"},  {0x19, "Russian"}, {0x1D, "Swedish"},   {0x21, "Indonesia"}, {0x3E, "Malaysian"},
};

// POSIX language code -> primary language id; a few regions matter too.
constexpr std::pair<const char*, uint16_t> kLocaleIds[] = {
    {"ar", 0x0401}, {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404},
    {"zh", 0x0804}, {"de", 0x0407}, {"es", 0x0C0A}, {"fr", 0x040C}, {"it", 0x0410}, {"ja", 0x0411},
    {"ko", 0x0412}, {"nl", 0x0413}, {"pl", 0x0415}, {"pt", 0x0416}, {"ru", 0x0419}, {"sv", 0x041D},
    {"id", 0x0421}, {"ms", 0x043E}, {"vi", 0x042A}, {"en_GB", 0x0809}, {"en", 0x0409},
};

std::string ProgramDir(const std::string& programDir) {
  return programDir.empty() ? foundation::GetExeDir() : programDir;
}

}  // namespace

uint16_t LanguageIdFromLocale(const std::string& locale) {
  // "zh_TW.UTF-8@euro": language and region only.
  std::string name = locale.substr(0, locale.find_first_of(".@"));
  // A locale naming no language: the language the texts are written in, as Penpanel decides.
  if (name.empty() || name == "C" || name == "POSIX") return kLangChinese;
  for (const auto& [prefix, id] : kLocaleIds) {
    std::string_view p(prefix);
    bool region = p.find('_') != std::string_view::npos;
    if (region ? name == p : name.substr(0, name.find('_')) == p) return id;
  }
  return kLangEnglishUs;
}

uint16_t UserDefaultUILanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return LanguageIdFromLocale(value);
  }
  return kLangChinese;
}

std::string LanguageNameForId(uint16_t langId) {
  if (langId == kLangChineseTaiwan) return "TCN";
  for (const auto& [primary, name] : kPrimaryNames) {
    if ((langId & kPrimaryMask) == primary) return name;
  }
  return "English";
}

void ChooseUiLanguage(uint16_t langId, const std::string& programDir) {
  SetLanguage(LanguageNameForId(langId));
  Json::Value cfg;
  if (!foundation::ReadJsonFile(ProgramDir(programDir) + "/" + kLangCfgName, cfg, foundation::kJsonTextUtf8)) return;
  // A "LangType" that is not a text is ignored.
  const Json::Value& type = json::Member(cfg, "LangType");
  if (type.isString()) SetLanguage(type.asString());
}

bool LoadTranslationTable(const std::string& module, int resourceId, const std::string& programDir) {
  foundation::ZBuffer entry;
  ReadZipEntryFromFile(ProgramDir(programDir) + "/" + kLangPackName, kLangTableEntry, entry);
  ChooseUiLanguage(UserDefaultUILanguage(), programDir);
  Json::Value table;
  bool loaded = !entry.Empty() && foundation::ParseJsonText(entry.View(), table, foundation::kJsonTextUtf8);
  if (!loaded) {
    foundation::ZBuffer resource;
    loaded = LoadResourceToBuffer(module, kLangResourceType, resourceId, resource) == 1 &&
             foundation::ParseJsonText(resource.View(), table, foundation::kJsonTextUtf8);
  }
  if (!loaded) return false;
  std::lock_guard lock(g_Lock);
  g_Table = std::move(table);
  return true;
}

void SetLanguage(const std::string& name) {
  std::string trimmed(foundation::TrimBlanks(name));
  if (trimmed.empty()) return;
  std::lock_guard lock(g_Lock);
  g_Language = trimmed;
}

std::string GetLanguage() {
  std::lock_guard lock(g_Lock);
  return g_Language;
}

std::string TranslateText(const std::string& source) {
  std::lock_guard lock(g_Lock);
  std::string text = json::AsString(json::Member(json::Member(g_Table, source), g_Language));
  return text.empty() ? source : text;
}

}  // namespace tools
