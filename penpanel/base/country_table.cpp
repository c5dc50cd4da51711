#include "penpanel/base/country_table.h"

#include <QLocale>

#include "foundation/json_helpers.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/string_util.h"

namespace penpanel {

namespace {

ServiceSlot<ZCountryTable> g_Countries("the country table");

Json::Value& CountryTable() { return g_Countries.Get().table; }

QString LastPart(const QString& upper) { return upper.mid(upper.lastIndexOf('-') + 1); }

QString FindByCode(QString& code, const char* member) {
  code = LastPart(code.toUpper());
  const Json::Value& table = CountryTable();
  if (!table.isArray()) return {};
  QString found;
  for (Json::ArrayIndex i = 0; i < table.size(); ++i) {
    const Json::Value& entry = table[i];
    if (StdToQString(foundation::json::GetString(entry, "ab")).toUpper() == code)
      found = StdToQString(foundation::json::GetString(entry, member));
  }
  return found;
}

}  // namespace

void InstallCountryTable(ZCountryTable* countries) { g_Countries.Install(countries); }
ZCountryTable& TheCountryTable() { return g_Countries.Get(); }

QString RegionCodeOfLocaleName(const QString& localeName) {
  return LastPart(localeName.toUpper().replace('_', '-'));
}

QString GetLocaleRegionCode() { return RegionCodeOfLocaleName(QLocale().name()); }

void LoadCountryTable(const QString& path) {
  QByteArray bytes;
  Json::Value table;
  if (ReadFileBytes(path, bytes) && ParseJsonText(bytes, table, kJsonUtf8) && table.isArray())
    SetCountryTable(table);
  else
    SetCountryTable(Json::Value(Json::arrayValue));
}

void SetCountryTable(const Json::Value& table) { CountryTable() = table; }

QString GetRegionByCode(QString& code) { return FindByCode(code, "region"); }
QString GetEnglishNameByCode(QString& code) { return FindByCode(code, "EnglishName"); }

}  // namespace penpanel
