#include "penpanel/driverlink/screen_map.h"

#include "foundation/json_helpers.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/model/ekey_store.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

// Only a number written with a fraction part counts (integers read as absent).
float RealOr(const Json::Value& obj, const char* key, float def) {
  const Json::Value& v = fj::Member(obj, key);
  return v.type() == Json::realValue ? static_cast<float>(v.asDouble()) : def;
}

float NumberOr(const Json::Value& obj, const char* key, float def) {
  const Json::Value& v = fj::Member(obj, key);
  return v.isNumeric() ? static_cast<float>(v.asDouble()) : def;
}

}  // namespace

QString GetScreenKeyOf(const QString& modelCode, int screen) {
  return DeviceSection(modelCode) ? QString::number(screen) : QStringLiteral("0");
}

bool ReadScreenAreaOf(const QString& modelCode, const QString& app, ScreenMapCfg& out, int screen) {
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  const Json::Value& area = fj::Member(fj::Member(fj::Member(*section, "ScreenData"), AppTitleOf(app).toStdString()),
                                       GetScreenKeyOf(modelCode, screen).toStdString());
  out.ScreenMapAreaLeft = NumberOr(area, "ScreenMapAreaLeft", 0);
  out.ScreenMapAreaTop = NumberOr(area, "ScreenMapAreaTop", 0);
  out.ScreenMapAreaRight = NumberOr(area, "ScreenMapAreaRight", 1);
  out.ScreenMapAreaBottom = NumberOr(area, "ScreenMapAreaBottom", 1);
  return true;
}

bool LoadScreenMapCfgOf(const QString& modelCode, const QString& app, ScreenMapCfg& out) {
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  out.ScreenNum = fj::GetInt(*section, "ScreenNum", 0);
  out.RotateAngle = fj::GetInt(*section, "RotateAngle", 0);
  ReadScreenAreaOf(modelCode, app, out, out.ScreenNum);
  out.Left = RealOr(*section, "Left", 0);
  out.Top = RealOr(*section, "Top", 0);
  out.Right = RealOr(*section, "Right", 1);
  out.Bottom = RealOr(*section, "Bottom", 1);
  const Json::Value& model = fj::Member(*section, "AreaModel");
  out.AreaModel = model.isInt() ? model.asInt() : kAreaWhole;
  if (out.AreaModel == kAreaWhole) {
    out.Left = out.Top = 0;
    out.Right = out.Bottom = 1;
  }
  return true;
}

bool WriteScreenAreaOf(const QString& modelCode, const QString& app, const ScreenMapCfg& rec, int screen) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  Json::Value& area = WriteSlot(WriteSlot(WriteSlot(*section, "ScreenData"), AppTitleOf(app).toStdString()),
                                GetScreenKeyOf(modelCode, screen).toStdString());
  WriteSlot(area, "ScreenMapAreaLeft") = static_cast<double>(rec.ScreenMapAreaLeft);
  WriteSlot(area, "ScreenMapAreaRight") = static_cast<double>(rec.ScreenMapAreaRight);
  WriteSlot(area, "ScreenMapAreaTop") = static_cast<double>(rec.ScreenMapAreaTop);
  WriteSlot(area, "ScreenMapAreaBottom") = static_cast<double>(rec.ScreenMapAreaBottom);
  return true;
}

bool SaveScreenMapCfgOf(const QString& modelCode, const QString& app, const ScreenMapCfg& rec) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  (*section)["ScreenNum"] = rec.ScreenNum;
  (*section)["RotateAngle"] = rec.RotateAngle;
  (*section)["AreaModel"] = rec.AreaModel;
  WriteScreenAreaOf(modelCode, app, rec, rec.ScreenNum);
  (*section)["Left"] = static_cast<double>(rec.Left);
  (*section)["Right"] = static_cast<double>(rec.Right);
  (*section)["Top"] = static_cast<double>(rec.Top);
  (*section)["Bottom"] = static_cast<double>(rec.Bottom);
  return SaveEKeySetting();
}

bool SetCalibrationOf(const QString& modelCode, const std::vector<int32_t>& values) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  Json::Value list(Json::arrayValue);
  for (int32_t v : values) list.append(v);
  (*section)["CalibrateParam"] = list;
  return SaveEKeySetting();
}

bool RemoveCalibrationOf(const QString& modelCode) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  Json::Value& param = (*section)["CalibrateParam"];
  if (param.isArray()) param = Json::Value(Json::arrayValue);
  else param = Json::Value();
  return SaveEKeySetting();
}

Json::Value WriteScreenArea(const NamedScreenArea& area) {
  Json::Value v(Json::objectValue);
  v["fScreenMapAreaLeft"] = static_cast<double>(area.Left);
  v["fScreenMapAreaRight"] = static_cast<double>(area.Right);
  v["fScreenMapAreaTop"] = static_cast<double>(area.Top);
  v["fScreenMapAreaBottom"] = static_cast<double>(area.Bottom);
  v["ScreenName"] = area.ScreenName.toStdString();
  return v;
}

bool ReadScreenArea(const Json::Value& obj, NamedScreenArea& out) {
  for (const char* key : {"fScreenMapAreaLeft", "fScreenMapAreaRight", "fScreenMapAreaTop", "fScreenMapAreaBottom"}) {
    if (!fj::Member(obj, key).isNumeric()) return false;
  }
  if (!fj::Member(obj, "ScreenName").isString()) return false;
  out.Left = NumberOr(obj, "fScreenMapAreaLeft", 0);
  out.Right = NumberOr(obj, "fScreenMapAreaRight", 1);
  out.Top = NumberOr(obj, "fScreenMapAreaTop", 0);
  out.Bottom = NumberOr(obj, "fScreenMapAreaBottom", 1);
  out.ScreenName = QString::fromStdString(obj["ScreenName"].asString());
  return true;
}

}  // namespace penpanel
