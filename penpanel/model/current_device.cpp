#include "penpanel/model/current_device.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/json_file.h"
#include "penpanel/model/panel_model.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

CurrentDeviceState& S() { return TheModel().current; }

QString KnownPensPath() { return GetDataDir() + QStringLiteral("/") + QLatin1String(kKnownPensFile); }

}  // namespace

void GetCurrentDeviceInfo(DeviceInfo& out) { out = S().device; }
DeviceInfo CurrentDevice() { return S().device; }
QString GetCurrentModelCode() { return S().device.modelCode; }
QString GetCurrentUuid() { return S().device.uuid.trimmed(); }

void SetCurrentDeviceInfo(const DeviceInfo& info) {
  S().device = info;
  SetCurrentAppName(QString(), QString());
}

void ClearCurrentDeviceInfo() {
  S().device = DeviceInfo();
  SetCurrentAppName(QString(), QString());
}

void SetCurrentPenId(int penId, bool send) {
  S().device.penId = penId;
  if (send && TheModel().Link()) TheModel().Link()->SendCurrentPenId(penId);
}

int GetCurrentPenId() { return S().device.penId; }

const QString& GetCurrentAppPathRef() { return S().appPath; }

void SetCurrentAppName(const QString& configuredName, const QString& path) {
  S().appPath = configuredName;
  if (TheModel().Link()) TheModel().Link()->SendCurrentAppPath(path);
}

bool LoadKnownPens() {
  QString path = KnownPensPath();
  Json::Value doc;
  if (!ReadJsonFile(path, doc, kJsonUtf8) || !doc.isObject()) {
    S().knownPens = Json::Value(Json::objectValue);
    return false;
  }
  S().knownPens = doc;
  return true;
}

bool SaveKnownPens() {
  const std::string text = fj::ToStyled(S().knownPens);
  return SaveBytesToFile(text.data(), static_cast<int>(text.size()), KnownPensPath());
}

void AddKnownPen(const QString& modelCode, int penId) {
  Json::Value& model = S().knownPens[modelCode.toStdString()];
  if (!model.isObject()) model = Json::Value(Json::objectValue);
  if (!model["Pens"].isObject()) model["Pens"] = Json::Value(Json::objectValue);
  model["Pens"][std::to_string(penId)] = penId;
  SaveKnownPens();
}

void RemoveKnownPen(const QString& modelCode, int penId) {
  const std::string model = modelCode.toStdString();
  if (S().knownPens.isMember(model) && S().knownPens[model].isObject() && S().knownPens[model]["Pens"].isObject())
    S().knownPens[model]["Pens"].removeMember(std::to_string(penId));
  SaveKnownPens();
}

bool IsNewPen(const QString& modelCode, int penId) {
  const Json::Value& pens = fj::Member(fj::Member(S().knownPens, modelCode.toStdString()), "Pens");
  return !pens.isObject() || !pens.isMember(std::to_string(penId));
}

bool GetKnownPenIds(const QString& modelCode, std::vector<int>& out) {
  out.clear();
  const Json::Value& pens = fj::Member(fj::Member(S().knownPens, modelCode.toStdString()), "Pens");
  if (!pens.isObject()) return false;
  for (const std::string& name : pens.getMemberNames()) out.push_back(fj::AsInt(pens[name]));
  return true;
}

}  // namespace penpanel
