#pragma once
// The update list of the maker's update service, read into sUpdateInfo, and
// the classification of the running version against it.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <set>

namespace penpanel {

inline constexpr int UPDATE_TYPE_NOT_NEED = 0;
inline constexpr int UPDATE_TYPE_NORMAL = 1;
inline constexpr int UPDATE_TYPE_FORCE = 2;

struct sUpdateInfo {
  QString strVersion;
  QString strLowestVersion;
  QString strSetupPackURL;
  int32_t nUpdateType = 0;
  QStringList lstDescribe;
  int32_t nSetupPackSize = 0;
  std::set<QString> setValidRegion;
  std::set<QString> setInvalidRegion;
};

// Four numbers of "a.b.c.d"; a missing or non-numeric part reads as 0 and
// parts after the fourth are ignored.
std::array<int32_t, 4> ParseVersion(const QString& text);
int CompareVersions(const sUpdateInfo& info, const QString& currentVersion);
// False (record untouched) for no JSON, a missing "Version" or "SetupPackURL",
// or a member of a kind that does not convert.
bool ParseUpdateInfo(const QByteArray& reply, sUpdateInfo& info);
// Fetches and classifies; the test switch of TestCfg.js forces a normal update.
// `listRead`, when given, tells whether the update list was fetched and read.
int CheckUpdateType(sUpdateInfo& info, QString& currentVersion, bool* listRead = nullptr);

const char* UpdateTypeName(int type);

}  // namespace penpanel
