/*
 * Converts the two progress payloads to JSON and back. ToJson writes each field under its own name
 * as key, and FromJson reads the same keys, so both must change together for a value to survive
 * the trip across the bus.
 */
#include "penpanel/base/zip_progress.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/string_util.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

QString Text(const Json::Value& v, const char* key) { return StdToQString(fj::GetString(v, key)); }

}  // namespace

Json::Value UnzipProgress::ToJson() const {
  Json::Value v(Json::objectValue);
  v["strZipFile"] = QStringToStd(strZipFile);
  v["strUnZipToDir"] = QStringToStd(strUnZipToDir);
  v["strItemName"] = QStringToStd(strItemName);
  v["strErrMsg"] = QStringToStd(strErrMsg);
  v["nStatus"] = nStatus;
  v["nCompleteRate"] = nCompleteRate;
  return v;
}

UnzipProgress UnzipProgress::FromJson(const Json::Value& v) {
  // The values are matched to fields by position, not by name: their order here must follow the
  // declaration order in the struct.
  return {Text(v, "strZipFile"), Text(v, "strUnZipToDir"), Text(v, "strItemName"),
          Text(v, "strErrMsg"),  fj::GetInt(v, "nStatus"),  fj::GetInt(v, "nCompleteRate")};
}

Json::Value ZipProgress::ToJson() const {
  Json::Value v(Json::objectValue);
  v["strZipDir"] = QStringToStd(strZipDir);
  v["strSaveAs"] = QStringToStd(strSaveAs);
  v["strItemName"] = QStringToStd(strItemName);
  v["strErrMsg"] = QStringToStd(strErrMsg);
  v["nStatus"] = nStatus;
  v["nCompleteRate"] = nCompleteRate;
  return v;
}

ZipProgress ZipProgress::FromJson(const Json::Value& v) {
  // Positional as well; the first four fields are all strings, so swapping two would still
  // compile.
  return {Text(v, "strZipDir"), Text(v, "strSaveAs"), Text(v, "strItemName"),
          Text(v, "strErrMsg"), fj::GetInt(v, "nStatus"), fj::GetInt(v, "nCompleteRate")};
}

}  // namespace penpanel
