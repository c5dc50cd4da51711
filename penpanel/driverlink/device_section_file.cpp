#include "penpanel/driverlink/device_section_file.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/vk_list_store.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

void Log(const QString& text) { TheLogFile().WriteLog(text); }

void CollectPrograms(const Json::Value& v, QStringList& out) {
  if (v.isObject()) {
    for (const char* key : {"AppPath", "PluginAppPath"}) {
      const QString path = QString::fromStdString(fj::GetString(v, key)).trimmed();
      if (!path.isEmpty() && fj::GetInt64(v, "EKFunc") != 0 && !out.contains(path)) out << path;
    }
  }
  if (v.isObject() || v.isArray()) {
    for (const Json::Value& child : v) CollectPrograms(child, out);
  }
}

}  // namespace

bool ExportDeviceSection(const QString& modelCode, const QString& path) {
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  Json::Value file(Json::objectValue);
  file["RDCode"] = modelCode.toStdString();
  file["EKeyCfg"] = *section;
  file["VKList"] = VKeyBoardListToJson(GetVKeyBoardList(modelCode));
  return WriteUnderEKeyLock(EKeySettingText(file), path);
}

ImportResult ImportDeviceSection(const QString& modelCode, const QString& path) {
  ImportResult result;
  QString p = path;
  Json::Value file;
  if (!ReadJsonFile(p, file, kJsonUtf8) || !file.isObject()) {
    Log(QStringLiteral("import: not a device file: ") + path);
    return result;
  }
  const Json::Value& rd = fj::Member(file, "RDCode");
  const Json::Value& cfg = fj::Member(file, "EKeyCfg");
  if (!rd.isString() || !cfg.isObject()) {
    Log(QStringLiteral("import: \"RDCode\" or \"EKeyCfg\" missing or of the wrong kind: ") + path);
    return result;
  }
  const QString fileModel = QString::fromStdString(rd.asString()).trimmed();
  if (modelCode.trimmed().isEmpty() || fileModel.compare(modelCode.trimmed(), Qt::CaseInsensitive) != 0) {
    Log(QStringLiteral("import: the file is for ") + fileModel + QStringLiteral(", not ") + modelCode);
    return result;
  }
  // Stored under the device's own code, so the import lands in the section the device uses.
  SetDeviceSection(modelCode, cfg);
  if (file.isMember("VKList")) SetVKeyBoardList(modelCode, file["VKList"]);
  CollectPrograms(cfg, result.programs);
  CollectPrograms(fj::Member(file, "VKList"), result.programs);
  result.ok = true;
  return result;
}

}  // namespace penpanel
