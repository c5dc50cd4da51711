#pragma once
// The current language, the translation table "Lang.json" of data.rs and the
// translation of the Chinese source texts. GUI thread only.

#include "penpanel/base/installed_service.h"

#include <json/value.h>

#include <QLocale>
#include <QString>

#include <map>
#include <vector>

namespace penpanel {

struct LanguageItem {
  QString name;         // "CN", "English", ...
  QString displayName;  // a source text, translated by the caller
  int bit = 0;
};

inline constexpr const char* kLangTableEntry = "Lang.json";
inline constexpr const char* kLangCfgFile = "Lang.cfg";

// The application's language state: the current language, the table and the
// source text last set on each owner. The functions below work on the
// installed one.
class ZLanguageTable {
 public:
  ZLanguageTable() = default;
  ZLanguageTable(const ZLanguageTable&) = delete;
  ZLanguageTable& operator=(const ZLanguageTable&) = delete;

  QString current;
  Json::Value table;
  std::map<const void*, QString> owners;
};

void InstallLanguageTable(ZLanguageTable* table);
ZLanguageTable& TheLanguageTable();
using InstalledLanguageTable = ScopedService<ZLanguageTable, &InstallLanguageTable>;

QString GetLanguage();
void SetLanguage(const QString& name);  // ignored when blank
QString LangTypeToName(int bit);
void SetLanguageByType(int bit);
// The language of a locale's language and country.
QString LanguageForLocale(const QLocale& locale);
bool LoadLangTable(const QString& fallbackPath);
bool LoadLangFile(const QString& path, Json::Value& table);
// Installs a table (what LoadLangTable does with the parsed entry).
void SetLangTable(const Json::Value& table);
QString Translate(const QString& source);
QString FindSourceText(const QString& text);
void GetLanguageList(std::vector<LanguageItem>& out);
void GetSupportedLanguages(int mask, std::vector<LanguageItem>& out);
QString TranslateForOwner(const void* owner, const QString& source);
void ForgetOwnerText(const void* owner);
// The source text last set on an owner; empty when it has none.
QString OwnerSourceText(const void* owner);

}  // namespace penpanel
