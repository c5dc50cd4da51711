#include "penpanel/base/language.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/string_util.h"

#include <QLocale>

#include <map>

namespace penpanel {
namespace {

namespace fj = foundation::json;

ServiceSlot<ZLanguageTable> g_Language("the language table");

ZLanguageTable& State() { return g_Language.Get(); }

struct BitName {
  int bit;
  const char* name;
};

constexpr BitName kLangBits[] = {
    {1, "CN"},         {2, "TCN"},      {4, "Korean"},    {8, "Japan"},        {16, "English"},
    {32, "German"},    {64, "French"},  {128, "Russian"}, {256, "Polish"},     {512, "Dutch"},
    {1024, "Indonesia"}, {2048, "Italian"}, {4096, "Spaish"}, {8192, "Portu"}, {16384, "Arabic"},
    {32768, "Malaysian"}, {65536, "Swedish"}};

constexpr const char* kFallbackLanguage = "English";

const std::vector<LanguageItem>& LanguageList() {
  static const std::vector<LanguageItem> list = {
      {"CN", QStringLiteral("简体中文"), 1},       {"TCN", QStringLiteral("繁体中文"), 2},
      {"Japan", QStringLiteral("日语"), 8},        {"Korean", QStringLiteral("韩语"), 4},
      {"English", QStringLiteral("英语"), 16},     {"French", QStringLiteral("法语"), 64},
      {"German", QStringLiteral("德语"), 32},      {"Russian", QStringLiteral("俄语"), 128},
      {"Polish", QStringLiteral("波兰语"), 256},   {"Indonesia", QStringLiteral("印尼语"), 1024},
      {"Italian", QStringLiteral("意大利语"), 2048}, {"Portu", QStringLiteral("葡萄牙语"), 8192},
      {"Spaish", QStringLiteral("西班牙语"), 4096}, {"Arabic", QStringLiteral("阿拉伯语"), 16384}};
  return list;
}

}  // namespace

void InstallLanguageTable(ZLanguageTable* table) { g_Language.Install(table); }
ZLanguageTable& TheLanguageTable() { return g_Language.Get(); }

QString GetLanguage() { return State().current; }

void SetLanguage(const QString& name) {
  if (!name.trimmed().isEmpty()) State().current = name;
}

QString LangTypeToName(int bit) {
  for (const BitName& b : kLangBits) {
    if (b.bit == bit) return b.name;
  }
  return kFallbackLanguage;
}

void SetLanguageByType(int bit) { SetLanguage(LangTypeToName(bit)); }

QString LanguageForLocale(const QLocale& locale) {
  switch (locale.language()) {
    // A locale naming no language ("C", "POSIX", none set): the language the texts are written in.
    case QLocale::C: return "CN";
    case QLocale::Arabic: return "Arabic";
    case QLocale::Chinese: return locale.country() == QLocale::Taiwan ? "TCN" : "CN";
    case QLocale::Dutch: return "Dutch";
    case QLocale::English: return "English";
    case QLocale::French: return "French";
    case QLocale::German: return "German";
    case QLocale::Indonesian: return "Indonesia";
    case QLocale::Italian: return "Italian";
    case QLocale::Japanese: return "Japan";
    case QLocale::Korean: return "Korean";
    case QLocale::Malay: return "Malaysian";
    case QLocale::Polish: return "Polish";
    case QLocale::Portuguese: return "Portu";
    case QLocale::Russian: return "Russian";
    case QLocale::Spanish: return "Spaish";
    case QLocale::Swedish: return "Swedish";
    default: return kFallbackLanguage;
  }
}

bool LoadLangTable(const QString& fallbackPath) {
  const ZResPack pack(GetAppDir() + QStringLiteral("/data.rs"));
  const QByteArray bytes = pack.ReadFile(kLangTableEntry);
  SetLanguage(LanguageForLocale(QLocale::system()));
  QString cfgPath = GetAppDir() + QChar('/') + QString(kLangCfgFile);
  Json::Value cfg;
  if (ReadJsonFile(cfgPath, cfg, kJsonUtf8)) {
    const QString lang = StdToQString(fj::GetString(cfg, "LangType")).trimmed();
    if (!lang.isEmpty()) SetLanguage(lang);
  }
  Json::Value table;
  if (ParseJsonText(bytes, table, kJsonUtf8)) {
    SetLangTable(table);
    return true;
  }
  if (!LoadLangFile(fallbackPath, table)) return false;
  SetLangTable(table);
  return true;
}

bool LoadLangFile(const QString& path, Json::Value& table) {
  QByteArray bytes;
  return ReadFileBytes(path, bytes) && ParseJsonText(bytes, table, kJsonUtf8);
}

void SetLangTable(const Json::Value& table) { State().table = table.isObject() ? table : Json::Value(); }

QString Translate(const QString& source) {
  const Json::Value& entry = fj::Member(State().table, QStringToStd(source).c_str());
  const std::string text = fj::GetString(entry, QStringToStd(State().current).c_str());
  return text.empty() ? source : StdToQString(text);
}

QString FindSourceText(const QString& text) {
  const Json::Value& table = State().table;
  if (!table.isObject()) return text;
  const std::string wanted = QStringToStd(text);
  // Member names come sorted by their bytes, so the first match is the one
  // that sorts first.
  for (const std::string& source : table.getMemberNames()) {
    const Json::Value& entry = table[source];
    if (!entry.isObject()) continue;
    for (const std::string& lang : entry.getMemberNames()) {
      if (fj::AsString(entry[lang]) == wanted && entry[lang].isString()) return StdToQString(source);
    }
  }
  return text;
}

void GetLanguageList(std::vector<LanguageItem>& out) { out = LanguageList(); }

void GetSupportedLanguages(int mask, std::vector<LanguageItem>& out) {
  out.clear();
  for (const LanguageItem& item : LanguageList()) {
    if (mask & item.bit) out.push_back(item);
  }
}

QString TranslateForOwner(const void* owner, const QString& source) {
  State().owners[owner] = source;
  return Translate(source);
}

void ForgetOwnerText(const void* owner) { State().owners.erase(owner); }

QString OwnerSourceText(const void* owner) {
  auto it = State().owners.find(owner);
  return it == State().owners.end() ? QString() : it->second;
}

}  // namespace penpanel
