#pragma once
// sDownInfo, the record of one download, carried by the download item's bus
// messages as JSON.

#include <json/value.h>

#include <QDataStream>
#include <QString>

#include <cstdint>

namespace penpanel {

inline constexpr int32_t kDownStatusDownloading = 0;
inline constexpr int32_t kDownStatusPaused = 1;  // or ended with bytes missing
inline constexpr int32_t kDownStatusComplete = 2;
inline constexpr int32_t kDownStatusCancelled = 3;
inline constexpr int32_t kDownStatusNotStarted = 4;
inline constexpr int32_t kDownStatusFailed = 6;

struct sDownInfo {
  int64_t nFileSize = 0;
  int64_t nHadDownSize = 0;
  int64_t nTime = 0;
  int32_t nStatus = kDownStatusNotStarted;
  QString strFileFullName;
  QString strURL;
  QString strErrMsg;

  sDownInfo();
  sDownInfo(const QString& url, const QString& fullPath);
  sDownInfo(const sDownInfo& other);
  // Carries the first six fields; the target's strErrMsg stays.
  sDownInfo& operator=(const sDownInfo& other);

  Json::Value ToJson() const;
  // Needs "strFileFullName", "strURL", "nFileSize" and "nHadDownSize" of the
  // right kinds; false (record untouched) otherwise.
  bool FromJson(const Json::Value& json);
};

QDataStream& operator<<(QDataStream& out, const sDownInfo& info);
QDataStream& operator>>(QDataStream& in, sDownInfo& info);

}  // namespace penpanel
