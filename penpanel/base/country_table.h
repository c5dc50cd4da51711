#pragma once
// The region code of the default locale and the country table (a JSON array
// of {"ab", "region", "EnglishName"}).

#include "penpanel/base/installed_service.h"

#include <json/value.h>

#include <QString>

namespace penpanel {

// The country table, empty unless loaded; the functions below work on the
// installed one.
class ZCountryTable {
 public:
  ZCountryTable() = default;
  ZCountryTable(const ZCountryTable&) = delete;
  ZCountryTable& operator=(const ZCountryTable&) = delete;

  Json::Value table{Json::arrayValue};
};

void InstallCountryTable(ZCountryTable* countries);
ZCountryTable& TheCountryTable();
using InstalledCountryTable = ScopedService<ZCountryTable, &InstallCountryTable>;

// "zh_CN" -> "CN"; a name without a separator comes back whole, upper-cased.
QString RegionCodeOfLocaleName(const QString& localeName);
QString GetLocaleRegionCode();

void LoadCountryTable(const QString& path);  // UTF-8 JSON; a bad file leaves it empty
void SetCountryTable(const Json::Value& table);
// The caller's code is upper-cased and cut to the part after its last "-";
// the member of the last element whose "ab" matches; empty for none.
QString GetRegionByCode(QString& code);
QString GetEnglishNameByCode(QString& code);

}  // namespace penpanel
