/*
 * Copies a download record and turns it into JSON or a Qt stream and back. The JSON form carries
 * the error text and is type-checked when read; the stream form and assignment leave that text
 * out. Writer and reader of each form have to change together.
 */
#include "penpanel/net/down_info.h"

#include <QDateTime>

namespace penpanel {

namespace {

bool IsInt64(const Json::Value& v) { return v.isInt64(); }
bool IsText(const Json::Value& v) { return v.isString(); }

}  // namespace

sDownInfo::sDownInfo() : nTime(QDateTime::currentMSecsSinceEpoch()) {}

sDownInfo::sDownInfo(const QString& url, const QString& fullPath) : sDownInfo() {
  strURL = url;
  strFileFullName = fullPath;
}

// Unlike assignment, this copies strErrMsg too, which is how ZDownItem::GetInfo hands out the
// error text.
sDownInfo::sDownInfo(const sDownInfo& other) = default;

sDownInfo& sDownInfo::operator=(const sDownInfo& other) {
  nFileSize = other.nFileSize;
  nHadDownSize = other.nHadDownSize;
  nTime = other.nTime;
  nStatus = other.nStatus;
  strFileFullName = other.strFileFullName;
  strURL = other.strURL;
  return *this;
}

Json::Value sDownInfo::ToJson() const {
  Json::Value v(Json::objectValue);
  v["nFileSize"] = Json::Int64(nFileSize);
  v["nHadDownSize"] = Json::Int64(nHadDownSize);
  v["nTime"] = Json::Int64(nTime);
  v["nStatus"] = nStatus;
  v["strFileFullName"] = strFileFullName.toStdString();
  v["strURL"] = strURL.toStdString();
  v["strErrMsg"] = strErrMsg.toStdString();
  return v;
}

bool sDownInfo::FromJson(const Json::Value& json) {
  if (!json.isObject()) return false;
  // All four are checked before the first write, so a refusal changes nothing. A missing key reads
  // as null and fails its test.
  if (!IsText(json["strFileFullName"]) || !IsText(json["strURL"]) || !IsInt64(json["nFileSize"]) ||
      !IsInt64(json["nHadDownSize"]))
    return false;
  nFileSize = json["nFileSize"].asInt64();
  nHadDownSize = json["nHadDownSize"].asInt64();
  strFileFullName = QString::fromStdString(json["strFileFullName"].asString());
  strURL = QString::fromStdString(json["strURL"].asString());
  // An optional field that is missing or of the wrong kind keeps the value the record already had.
  if (IsInt64(json["nTime"])) nTime = json["nTime"].asInt64();
  if (json["nStatus"].isInt()) nStatus = json["nStatus"].asInt();
  if (IsText(json["strErrMsg"])) strErrMsg = QString::fromStdString(json["strErrMsg"].asString());
  return true;
}

QDataStream& operator<<(QDataStream& out, const sDownInfo& info) {
  // This order and these widths are the format that operator>> reads back.
  out << qint64(info.nFileSize) << qint64(info.nHadDownSize) << qint64(info.nTime) << qint32(info.nStatus)
      << info.strFileFullName << info.strURL;
  return out;
}

QDataStream& operator>>(QDataStream& in, sDownInfo& info) {
  // Read through locals because int64_t need not be the same type as qint64.
  qint64 size = 0, had = 0, time = 0;
  qint32 status = 0;
  in >> size >> had >> time >> status >> info.strFileFullName >> info.strURL;
  info.nFileSize = size;
  info.nHadDownSize = had;
  info.nTime = time;
  info.nStatus = status;
  return in;
}

}  // namespace penpanel
