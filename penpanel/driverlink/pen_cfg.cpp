/*
 * Pen settings are put together from several places in the express-key store. Options, mouse speed
 * and pressure sensitivity belong to the device section, a general curve to the application's
 * section, and buttons with their own curve to an entry per pen and application under "DPens".
 * LoadPenCfgOf reads them in that order, so the pen's own curve replaces the general one. The Save
 * functions for the parts change only the store in memory; SavePenCfgOf also calls
 * SaveEKeySetting.
 */
#include "penpanel/driverlink/pen_cfg.h"

#include "foundation/json_helpers.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/key_name_table.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

// The order must match the fields in CurveField, since one index from 0 to 5 picks from both
// lists.
const char* const kCurveKeys[] = {"Ctr0X", "Ctr0Y", "Ctr1X", "Ctr1Y", "Ctr2X", "Ctr2Y"};

int32_t* CurveField(PenCfg& c, int i) {
  int32_t* fields[] = {&c.Ctr0X, &c.Ctr0Y, &c.Ctr1X, &c.Ctr1Y, &c.Ctr2X, &c.Ctr2Y};
  return fields[i];
}

void ReadCurve(const Json::Value& from, PenCfg& c) {
  for (int i = 0; i < 6; ++i) *CurveField(c, i) = fj::GetInt(from, kCurveKeys[i]);
}

void WriteCurve(Json::Value& to, const PenCfg& c) {
  // CurveField hands out writable pointers, so a const record has to be copied first.
  PenCfg copy = c;
  for (int i = 0; i < 6; ++i) WriteSlot(to, kCurveKeys[i]) = *CurveField(copy, i);
}

// The default buttons of a pen seen for the first time.
KeyFuncMap DefaultPenButtons(int penId) {
  // One button is made for each hkeys entry of the pen's layout, so a pen without a layout gets
  // none from the loop. With three entries, key0 keeps the sKeyFunc defaults, key1 becomes the E
  // key and key2 a mouse function.
  KeyFuncMap keys;
  TabletLayout layout;
  const int count = GetTabletLayoutRecForPen(penId, layout) ? static_cast<int>(layout.hkeys.size()) : 0;
  for (int i = 0; i < count; ++i) {
    sKeyFunc rec;
    if (i == 1) {
      rec.EKFunc = kFuncCombo;
      rec.Keys = {KeyNameToCode(QStringLiteral("E")).code};
    } else if (i == 2) {
      rec.EKFunc = kFuncMouse;
      rec.MouseKeyFun = 2;
    } else if (i == 3) {
      rec.EKFunc = kFuncVKeyBoard;
      rec.VKeyBoardNum = 0;
    }
    keys[QStringLiteral("key%1").arg(i)] = rec;
  }
  // Set after the loop, so it replaces a default already made for the same key number. A negative
  // index means there is no such key.
  const int eraser = GetPenKeyIndex(penId);
  if (eraser >= 0) {
    sKeyFunc rec;
    rec.EKFunc = kFuncTool;
    rec.ToolFun = 2;
    keys[QStringLiteral("key%1").arg(eraser)] = rec;
  }
  return keys;
}

}  // namespace

int PenCfg::GetOpt(int index) const {
  if (index < 0 || index >= kPenOptCount) return 0;
  // An index selects a bit position: in 0x47 bit 2 is set and bit 3 is not.
  return (PenFuncOpt >> index) & 1u;
}

void PenCfg::SetOpt(int index, bool on) {
  if (index < 0 || index >= kPenOptCount) return;
  PenFuncOpt = on ? (PenFuncOpt | (1u << index)) : (PenFuncOpt & ~(1u << index));
}

bool PenCfg::GetKeyFunc(QString name, sKeyFunc& out) const {
  // Both spellings reach one entry: "HKey1" is looked up as "key1". SetKeyFunc makes the same
  // change, so entries are stored in the short form.
  name.replace(QLatin1String("HKey"), QLatin1String("key"));
  auto it = Keys.find(name);
  if (it == Keys.end()) return false;
  out = it->second;
  return true;
}

void PenCfg::SetKeyFunc(QString name, const sKeyFunc& rec) {
  name.replace(QLatin1String("HKey"), QLatin1String("key"));
  Keys[name] = rec;
}

QString PenEntryName(int penId) { return QStringLiteral("PenID_%1").arg(penId); }

bool LoadPenFuncOptOf(const QString& modelCode, const QString& app, PenCfg& out) {
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  const Json::Value& opt = fj::Member(*section, "PenFuncOpt");
  // A stored number wins, and the older switches are then ignored.
  if (opt.isNumeric()) {
    out.PenFuncOpt = static_cast<uint32_t>(fj::AsInt64(opt));
  } else {
    // Worked values: no switch gives 0x47, GameMode alone 0x53, WinInk alone 0x47, MouseMode alone
    // 0x4B, and WinInk with MouseMode 0x4F.
    uint32_t v = 0;
    if (fj::GetBool(*section, "GameMode")) v |= 0x10;
    if (fj::GetBool(*section, "WinInk")) v |= 0x4;
    if (fj::GetBool(*section, "MouseMode"))
      v |= 0x4B;
    else
      v = v != 0 ? (v | 0x43) : 0x47;
    out.PenFuncOpt = v;
  }
  const double speed = fj::GetDouble(*section, "MouseSpeed", kMouseSpeedDefault);
  // A negative speed becomes 0, and a sensitivity of 0 or less becomes 1.
  out.MouseSpeed = static_cast<float>(speed < 0 ? 0 : speed);
  const int sensitivity = fj::GetInt(*section, "MaxPressSensitivity", 1);
  out.MaxPressSensitivity = sensitivity <= 0 ? 1 : sensitivity;
  ReadCurve(*FindAppSectionOf(modelCode, app), out);
  return true;
}

bool SavePenFuncOptOf(const QString& modelCode, const QString& app, const PenCfg& rec) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  (*section)["PenFuncOpt"] = Json::UInt(rec.PenFuncOpt);
  (*section)["MouseSpeed"] = static_cast<double>(rec.MouseSpeed);
  (*section)["MaxPressSensitivity"] = rec.MaxPressSensitivity;
  WriteCurve(*FindAppSectionOf(modelCode, app), rec);
  return true;
}

bool LoadPenEntryOf(const QString& modelCode, int penId, const QString& app, PenCfg& out) {
  // Cleared before any check, so after false no buttons of another pen remain. The other fields
  // keep their values, which lets LoadPenCfgOf go on with the general curve.
  out.Keys.clear();
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  const Json::Value& entry = fj::Member(fj::Member(fj::Member(*section, "DPens"), PenEntryName(penId).toStdString()),
                                        AppTitleOf(app).toStdString());
  const Json::Value& keys = fj::Member(entry, "Keys");
  // The presence of "Keys" marks the entry as stored. An empty "Keys" object therefore loads as no
  // buttons and does not bring the defaults back.
  if (!entry.isObject() || !entry.isMember("Keys")) return false;
  ReadCurve(fj::Member(entry, "PCurve"), out);
  if (keys.isObject()) {
    for (const std::string& name : keys.getMemberNames()) {
      sKeyFunc rec;
      rec.FromJson(keys[name]);
      out.Keys[QString::fromStdString(name)] = rec;
    }
  }
  return true;
}

bool SavePenEntryOf(const QString& modelCode, int penId, const QString& app, const PenCfg& rec) {
  Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  Json::Value& entry = WriteSlot(WriteSlot(WriteSlot(*section, "DPens"), PenEntryName(penId).toStdString()),
                                 AppTitleOf(app).toStdString());
  Json::Value& curve = WriteSlot(entry, "PCurve");
  // The curve and the keys are each replaced whole, so a button no longer in the record also
  // disappears from the store.
  curve = Json::Value(Json::objectValue);
  WriteCurve(curve, rec);
  Json::Value& keys = WriteSlot(entry, "Keys");
  keys = Json::Value(Json::objectValue);
  for (const auto& [name, key] : rec.Keys) keys[name.toStdString()] = key.ToJson();
  return true;
}

bool LoadLegacyPenKeysOf(const QString& modelCode, KeyFuncMap& out) {
  return LoadKeyMapOf(modelCode, QString(), kKindPenKeys, out);
}

// Loading can write: a pen other than 0 without a stored entry gets the default buttons, which are
// saved together with the curve just read. Pen 0 falls back to the legacy keys and stores nothing.
// The result is true on every path, even when the device has no section, so it does not show that
// stored settings were found.
bool LoadPenCfgOf(const QString& modelCode, int penId, const QString& app, PenCfg& out) {
  LoadPenFuncOptOf(modelCode, app, out);
  if (LoadPenEntryOf(modelCode, penId, app, out)) return true;
  if (penId == 0) {
    LoadLegacyPenKeysOf(modelCode, out.Keys);
    return true;
  }
  out.Keys = DefaultPenButtons(penId);
  SavePenEntryOf(modelCode, penId, app, out);
  SaveEKeySetting();
  // Posted after the entry is in the store, so a reader that reacts to the message finds it there.
  PostUIConfigChanged(false);
  return true;
}

bool SavePenCfgOf(const QString& modelCode, int penId, const QString& app, const PenCfg& rec) {
  // The settings file is written only after both parts are in the store, and the result is then
  // that of the file write.
  if (!SavePenFuncOptOf(modelCode, app, rec) || !SavePenEntryOf(modelCode, penId, app, rec)) return false;
  return SaveEKeySetting();
}

}  // namespace penpanel
