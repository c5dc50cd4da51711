/*
 * Plain aggregates with JSON conversion in both directions; FromJson fills them by position, so
 * the order of the fields matters.
 */
#pragma once
// Payloads of the unpacking and packing progress posts on the command bus.

#include <json/value.h>

#include <QString>

namespace penpanel {

inline constexpr int kZipStatusEntryDone = 0;
inline constexpr int kZipStatusFinished = 1;
inline constexpr int kZipStatusFailed = 2;

struct UnzipProgress {
  QString strZipFile;
  QString strUnZipToDir;
  QString strItemName;
  QString strErrMsg;
  // Starts at 0, the same value as kZipStatusEntryDone, so a sender reporting an end or a failure
  // must set it.
  int nStatus = 0;
  int nCompleteRate = 0;

  Json::Value ToJson() const;
  static UnzipProgress FromJson(const Json::Value& v);
};

struct ZipProgress {
  QString strZipDir;
  QString strSaveAs;
  QString strItemName;
  QString strErrMsg;
  int nStatus = 0;
  int nCompleteRate = 0;

  Json::Value ToJson() const;
  static ZipProgress FromJson(const Json::Value& v);
};

}  // namespace penpanel
