/*
 * Answers look-ups by model code or pen id from two JSON tables, one for what a model can do and
 * one for how it looks. Loading a table empties the caches built from it, and later look-ups
 * convert JSON entries to Qt records and keep some of the results. Layouts draw on both tables,
 * since the configuration's key counts decide how many dials are read and how the soft-key area is
 * cut. Pen look-ups first turn the id into a layout name and then read the layout of that name.
 */
#include "penpanel/model/device_desc.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/model/panel_model.h"

#include <algorithm>
#include <map>

namespace penpanel {
namespace {

namespace fj = foundation::json;

DeviceDescTables& T() { return TheModel().descs; }

std::string_view View(const QByteArray& bytes) { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }

// A model's member when it is an object; these look-ups are exact.
const Json::Value* CfgEntry(const QString& code) {
  const Json::Value* e = T().file.CfgMember(code.toStdString());
  return e && e->isObject() ? e : nullptr;
}

// Gives a null value instead of a pointer when the model is unknown, so callers test isObject()
// before they trust the entry.
const Json::Value& LayoutEntry(const QString& code) {
  const Json::Value* e = T().file.LayoutMember(code.toStdString());
  return e ? *e : Json::Value::nullSingleton();
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString Text(const Json::Value& v, const char* key) { return Q(fj::GetString(v, key)); }

sTabletCfg ToQt(const foundation::ZTabletCfgRec& r) {
  sTabletCfg c;
  c.EnablePenKey0 = r.EnablePenKey0;
  c.IsTouchHKey = r.IsTouchHKey;
  c.LCD = r.LCD;
  c.Dormant = r.Dormant;
  c.AmbientLighting = r.AmbientLighting;
  c.bOSD = r.bOSD;
  c.battery = r.battery;
  c.bluetooth = r.bluetooth;
  c.isMonitor = r.isMonitor;
  c.isTouchMonitor = r.isTouchMonitor;
  c.bMultimedia = r.bMultimedia;
  c.mouseModel = r.mouseModel;
  c.HideEnableHKey = r.HideEnableHKey;
  c.EnablePressKeyView = r.EnablePressKeyView;
  c.EnableKeyGroup = r.EnableKeyGroup;
  c.hkeyNum = r.hkeyNum;
  c.skeyNum = r.skeyNum;
  c.PenKeyCount = r.PenKeyCount;
  c.mkeyNum = r.mkeyNum;
  c.penModel = Q(r.penModel);
  c.ProductName = Q(r.ProductName);
  c.ProductName_Abroad = Q(r.ProductName_Abroad);
  return c;
}

// The id is the kind followed by the record's own index, so index 3 of "HKey" becomes "HKey3".
// FindKey matches on these ids.
LayoutKey ToQt(const foundation::ZLayoutKeyRec& r, const char* kind) {
  LayoutKey k;
  k.id = QLatin1String(kind) + QString::number(r.index);
  k.rect = r.rect;
  k.rect2 = r.rect2;
  k.name = Q(r.Name);
  k.keyCode0 = r.KeyCode0;
  k.keyCode1 = r.KeyCode1;
  k.funcType = r.FuncType;
  return k;
}

}  // namespace

std::vector<LayoutRect> SplitRectColumns(const LayoutRect& r, int count) { return foundation::SplitRect(r, count, true); }
std::vector<LayoutRect> SplitRectRows(const LayoutRect& r, int count) { return foundation::SplitRect(r, count, false); }

void LoadTabletCfgText(const QByteArray& bytes) {
  T().file.LoadCfgText(View(bytes));
  // Both caches go, because a cached layout was built with the mkeyNum and skeyNum of the old
  // table. The pen names come from the layout table alone and stay.
  T().cfgCache.clear();
  T().layoutCache.clear();
}

void LoadTabletLayoutText(const QByteArray& bytes) {
  T().file.LoadLayoutText(View(bytes));
  T().layoutCache.clear();
  // A pen's layout name is found in this table, so a name kept from the old text could point to a
  // layout that is gone.
  T().penNames.clear();
}

void LoadTabletCfgFile() {
  OpenDataPack();
  LoadTabletCfgText(TheDataPack().ReadFile(QLatin1String(kTabletCfgEntry)));
}

void LoadTabletLayoutFile() {
  OpenDataPack();
  LoadTabletLayoutText(TheDataPack().ReadFile(QLatin1String(kTabletLayoutEntry)));
}

// The table entry is checked before the cache, with the code exactly as given. When there is no
// entry, `out` keeps what the caller had in it.
bool GetDevCfg(const QString& modelCode, sTabletCfg& out) {
  const Json::Value* e = CfgEntry(modelCode);
  if (!e) return false;
  auto cached = T().cfgCache.find(modelCode);
  if (cached == T().cfgCache.end()) {
    foundation::ZTabletCfgRec rec;
    foundation::ReadTabletCfg(*e, rec);
    cached = T().cfgCache.emplace(modelCode, ToQt(rec)).first;
  }
  out = cached->second;
  return true;
}

int GetDevLangs(const QString& modelCode) {
  const Json::Value* e = CfgEntry(modelCode);
  if (!e) return 0;
  foundation::ZTabletCfgRec rec;
  foundation::ReadTabletCfg(*e, rec);
  // Three outcomes share one int: 0 means the model is not in the table, -1 that its entry has a
  // zero Langs, and other values are Langs itself.
  return rec.Langs == 0 ? -1 : rec.Langs;
}

bool GetDialLayout(const QString& modelCode, int index, int& mkeyType, int& funcGroupCount) {
  const Json::Value* e = CfgEntry(modelCode);
  foundation::ZMKeyConfigRec dial;
  if (!e || !foundation::ReadDialConfig(*e, index, dial)) return false;
  mkeyType = dial.MKeyType;
  funcGroupCount = dial.FuncGroupCount;
  return true;
}

// Upper-casing comes first because the upper-cased code is the key for the cache, the layout table
// and the configuration look-up alike. A failed look-up still leaves the caller's code
// upper-cased, and is not cached.
bool GetTabletLayoutRec(QString& modelCode, TabletLayout& out) {
  modelCode = modelCode.toUpper();
  auto cached = T().layoutCache.find(modelCode);
  if (cached != T().layoutCache.end()) {
    out = cached->second;
    return true;
  }
  const Json::Value& e = LayoutEntry(modelCode);
  if (!e.isObject()) return false;
  sTabletCfg cfg;
  // The result is ignored on purpose: a model with a layout but no configuration keeps the default
  // counts of 0 and still gets its size, work area and image.
  GetDevCfg(modelCode, cfg);
  foundation::ZTabletLayoutRec rec;
  foundation::ReadTabletLayout(e, std::min(cfg.mkeyNum, kMaxLayoutKeys), rec);
  TabletLayout l;
  l.width = rec.width;
  l.height = rec.height;
  l.workArea = rec.workArea;
  l.name = modelCode;
  l.image = GetDevImagePath(modelCode);
  for (const auto& k : rec.hkeys) l.hkeys.push_back(ToQt(k, "HKey"));
  for (const auto& k : rec.mkeys) l.mkeys.push_back(ToQt(k, "MKey"));
  if (rec.hasSKeyArea) {
    const LayoutRect& r = rec.skeyArea;
    // A count beyond any device is a damaged file; the cells stay a few.
    const int count = std::min(cfg.skeyNum, kMaxLayoutKeys);
    // The area is cut along its longer side. With four keys, 100 wide by 400 high gives four
    // stacked cells of 100 by 100, while 400 by 100 gives four side by side. A square is cut into
    // columns.
    const auto cells = r.right - r.left < r.bottom - r.top ? SplitRectRows(r, count) : SplitRectColumns(r, count);
    for (size_t i = 0; i < cells.size(); ++i) {
      LayoutKey k;
      // Soft keys are numbered from 0 in cell order, so the id's number equals the index
      // HitTestSoftKey returns.
      k.id = QStringLiteral("SKey%1").arg(i);
      k.rect = cells[i];
      l.skeys.push_back(k);
    }
  }
  T().layoutCache[modelCode] = l;
  out = l;
  return true;
}

bool GetTabletLayoutRecForPen(int penId, TabletLayout& out) {
  // GetTabletLayoutRec rewrites its argument, so the name is a local copy here and the cached pen
  // name stays as the table spells it.
  QString name = GetPenLayoutName(penId);
  return !name.isEmpty() && GetTabletLayoutRec(name, out);
}

QString GetDevImagePath(const QString& modelCode) {
  const QString m = modelCode.toUpper();
  return QStringLiteral("DevImg/") + m + QChar('/') + m + QStringLiteral(".png");
}

// Kinds 0 and 2 pick one key by `index`, and kind 4 uses the single image of the whole soft-key
// area and ignores `index`. Another kind or an unknown model gives an empty path. The model code
// goes into the path as passed, without the upper-casing GetDevImagePath does.
QString GetKeyStateImagePath(const QString& modelCode, int kind, int index) {
  const Json::Value& e = LayoutEntry(modelCode);
  if (!e.isObject()) return {};
  const std::string key = "key" + std::to_string(index);
  const Json::Value* item = nullptr;
  if (kind == 0) item = &fj::Member(fj::Member(e, "HKeys"), key);
  else if (kind == 2) item = &fj::Member(fj::Member(e, "MKeys"), key);
  else if (kind == 4) item = &fj::Member(e, "SKeyArea");
  if (!item) return {};
  return QStringLiteral("DevImg/") + modelCode + QChar('/') + Text(*item, "StatuImg");
}

bool GetEKeyViewCfg(const QString& modelCode, Json::Value& out) {
  // Cleared first, so a caller that ignores a false result finds a null value and not an earlier
  // model's entry.
  out = Json::Value();
  const Json::Value& v = fj::Member(fj::Member(T().file.Layout(), "EKeyView"), modelCode.toStdString());
  if (v.isNull()) return false;
  out = v;
  return true;
}

// The first entry matching both numbers wins. `out` is written only on a match.
bool FindEKeyViewEntry(const Json::Value& list, int keyType, int number, Json::Value& out) {
  if (!list.isArray()) return false;
  for (const Json::Value& e : list) {
    if (fj::GetInt(e, "EKeyType", -1) == keyType && fj::GetInt(e, "nNum", -1) == number && e.isObject()) {
      out = e;
      return true;
    }
  }
  return false;
}

// The table's own look-up is exact, so the names are walked to ignore case. 0 means that no layout
// has this name.
int GetLayoutPenId(const QString& layoutName) {
  const Json::Value& layouts = T().file.Layout();
  for (const std::string& name : layouts.getMemberNames()) {
    if (QString::fromStdString(name).compare(layoutName, Qt::CaseInsensitive) == 0)
      return fj::GetInt(layouts[name], "PenID");
  }
  return 0;
}

QString GetPenLayoutName(int penId) {
  auto cached = T().penNames.find(penId);
  if (cached != T().penNames.end()) return cached->second;
  // The last layout of that id by name.
  const std::vector<std::string> names = T().file.PenLayoutNames(penId);
  const QString result = names.empty() ? QString() : Q(names.back());
  // An empty name is not cached, so an unknown pen id is searched for again at each call.
  if (!result.isEmpty()) T().penNames[penId] = result;
  return result;
}

// Returns -1 when the pen has no layout. The name goes to the exact look-up as the table spells
// it, so it must not be upper-cased on the way.
int GetPenKeyIndex(int penId) {
  const QString name = GetPenLayoutName(penId);
  if (name.isEmpty()) return -1;
  return foundation::EraserKeyIndex(LayoutEntry(name));
}

// Scales a point from the range 0..xRange by 0..yRange to the layout's work area and returns the
// soft key under it, or -1. With a work area from 100 to 500 and xRange 200, x = 50 lands at 100 +
// 400 * 50 / 200 = 200. A zero range is refused before it can divide.
int HitTestSoftKey(const QString& modelCode, int x, int y, int xRange, int yRange) {
  QString model = modelCode;
  TabletLayout l;
  if (!GetTabletLayoutRec(model, l) || xRange == 0 || yRange == 0) return -1;
  // The product is taken in 64 bits, as a width times a coordinate may not fit in 32.
  const int64_t px = l.workArea.left + int64_t(l.workArea.right - l.workArea.left) * x / xRange;
  const int64_t py = l.workArea.top + int64_t(l.workArea.bottom - l.workArea.top) * y / yRange;
  for (size_t i = 0; i < l.skeys.size(); ++i) {
    const LayoutRect& r = l.skeys[i].rect;
    // Right and bottom edges are left out, so a point on the border of two adjoining cells belongs
    // to one of them.
    if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

bool TabletLayout::FindKey(const QString& id, LayoutKey& out) const {
  for (const auto* list : {&hkeys, &skeys, &mkeys}) {
    for (const LayoutKey& k : *list) {
      if (k.id.trimmed() == id.trimmed()) {
        out = k;
        return true;
      }
    }
  }
  return false;
}

}  // namespace penpanel
