#include "penpanel/driverlink/device_desc.h"

#include "foundation/json_util.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/json_file.h"

#include <algorithm>
#include <map>

namespace penpanel {
namespace {

namespace fj = foundation::json;

struct Tables {
  Json::Value cfg{Json::objectValue};
  Json::Value layout{Json::objectValue};
  std::map<QString, sTabletCfg> cfgCache;
  std::map<QString, TabletLayout> layoutCache;
  std::map<int, QString> penNames;
};

Tables& T() {
  static Tables tables;
  return tables;
}

Json::Value ParseTable(const QByteArray& bytes) {
  Json::Value v;
  if (bytes.isEmpty() || !ParseJsonText(bytes, v, kJsonUtf8) || !v.isObject()) return Json::Value(Json::objectValue);
  return v;
}

const Json::Value& Entry(const Json::Value& table, const QString& name) {
  return fj::Member(table, name.toStdString());
}

QString Text(const Json::Value& v, const char* key) { return QString::fromStdString(fj::GetString(v, key)); }

LayoutRect RectOf(const Json::Value& entry) {
  const Json::Value& pos = fj::Member(entry, "Pos");
  return {fj::GetInt(pos, "left"), fj::GetInt(pos, "top"), fj::GetInt(pos, "right"), fj::GetInt(pos, "bottom")};
}

LayoutKey KeyOf(const Json::Value& entry, const QString& id, bool dial) {
  LayoutKey k;
  k.id = id;
  k.rect = RectOf(entry);
  k.name = Text(entry, "Name");
  k.keyCode0 = static_cast<uint8_t>(fj::GetInt(entry, "KeyCode0") & 0xFF);
  if (dial) k.keyCode1 = static_cast<uint8_t>(fj::GetInt(entry, "KeyCode1") & 0xFF);
  k.funcType = fj::GetInt(entry, "FuncType");
  return k;
}

std::vector<LayoutRect> Split(const LayoutRect& r, int count, bool columns) {
  if (count < 1) count = 1;
  const int length = columns ? r.right - r.left : r.bottom - r.top;
  const int base = length / count;
  const int extra = length % count;
  std::vector<LayoutRect> out;
  int at = columns ? r.left : r.top;
  for (int i = 0; i < count; ++i) {
    const int size = base + (i < extra ? 1 : 0);
    out.push_back(columns ? LayoutRect{at, r.top, at + size, r.bottom} : LayoutRect{r.left, at, r.right, at + size});
    at += size;
  }
  return out;
}

}  // namespace

std::vector<LayoutRect> SplitRectColumns(const LayoutRect& r, int count) { return Split(r, count, true); }
std::vector<LayoutRect> SplitRectRows(const LayoutRect& r, int count) { return Split(r, count, false); }

void LoadTabletCfgText(const QByteArray& bytes) {
  T().cfg = ParseTable(bytes);
  T().cfgCache.clear();
  T().layoutCache.clear();
}

void LoadTabletLayoutText(const QByteArray& bytes) {
  T().layout = ParseTable(bytes);
  T().layoutCache.clear();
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

bool GetDevCfg(const QString& modelCode, sTabletCfg& out) {
  const Json::Value& e = Entry(T().cfg, modelCode);
  if (!e.isObject()) return false;
  auto cached = T().cfgCache.find(modelCode);
  if (cached != T().cfgCache.end()) {
    out = cached->second;
    return true;
  }
  sTabletCfg c;
  c.EnablePenKey0 = fj::GetBool(e, "EnablePenKey0");
  c.IsTouchHKey = fj::GetBool(e, "IsTouchHKey");
  c.LCD = fj::GetBool(e, "LCD");
  c.Dormant = fj::GetBool(e, "Dormant");
  c.AmbientLighting = fj::GetBool(e, "AmbientLighting");
  c.bOSD = fj::GetBool(e, "bOSD");
  c.battery = fj::GetBool(e, "battery");
  c.bluetooth = fj::GetBool(e, "bluetooth");
  c.isMonitor = fj::GetBool(e, "isMonitor");
  c.isTouchMonitor = fj::GetBool(e, "isTouchMonitor");
  c.bMultimedia = fj::GetBool(e, "bMultimedia");
  c.mouseModel = fj::GetBool(e, "mouseModel");
  c.HideEnableHKey = fj::GetBool(e, "HideEnableHKey");
  c.EnablePressKeyView = fj::GetBool(e, "EnablePressKeyView");
  c.EnableKeyGroup = fj::GetBool(e, "EnableKeyGroup");
  c.hkeyNum = fj::GetInt(e, "hkeyNum");
  c.skeyNum = fj::GetInt(e, "skeyNum");
  c.PenKeyCount = fj::GetInt(e, "PenKeyCount");
  c.mkeyNum = fj::GetInt(e, "mkeyNum");
  c.penModel = Text(e, "penModel");
  c.ProductName = Text(e, "ProductName");
  c.ProductName_Abroad = Text(e, "ProductName_Abroad");
  T().cfgCache[modelCode] = c;
  out = c;
  return true;
}

int GetDevLangs(const QString& modelCode) {
  const Json::Value& e = Entry(T().cfg, modelCode);
  if (!e.isObject()) return 0;
  const int langs = fj::GetInt(e, "Langs");
  return langs == 0 ? -1 : langs;
}

bool GetDialLayout(const QString& modelCode, int index, int& mkeyType, int& funcGroupCount) {
  const Json::Value& dial =
      fj::Member(fj::Member(Entry(T().cfg, modelCode), "MKeyConfig"), "MKey" + std::to_string(index));
  if (!dial.isObject()) return false;
  mkeyType = fj::GetInt(dial, "MKeyType");
  funcGroupCount = fj::GetInt(dial, "FuncGroupCount");
  return true;
}

bool GetTabletLayoutRec(QString& modelCode, TabletLayout& out) {
  modelCode = modelCode.toUpper();
  auto cached = T().layoutCache.find(modelCode);
  if (cached != T().layoutCache.end()) {
    out = cached->second;
    return true;
  }
  const Json::Value& e = Entry(T().layout, modelCode);
  if (!e.isObject()) return false;
  TabletLayout l;
  const Json::Value& size = fj::Member(e, "Size");
  l.width = fj::GetInt(size, "width");
  l.height = fj::GetInt(size, "height");
  l.workArea = RectOf(fj::Member(e, "WorkArea"));
  l.name = modelCode;
  l.image = GetDevImagePath(modelCode);
  const Json::Value& hkeys = fj::Member(e, "HKeys");
  for (int n = 0; n < kMaxLayoutKeys; ++n) {
    const Json::Value& k = fj::Member(hkeys, "key" + std::to_string(n));
    if (k.isObject()) l.hkeys.push_back(KeyOf(k, QStringLiteral("HKey%1").arg(n), false));
  }
  sTabletCfg cfg;
  GetDevCfg(modelCode, cfg);
  const Json::Value& mkeys = fj::Member(e, "MKeys");
  for (int n = 0; n < cfg.mkeyNum && n < kMaxLayoutKeys; ++n) {
    const Json::Value& k = fj::Member(mkeys, "key" + std::to_string(n));
    if (k.isObject()) l.mkeys.push_back(KeyOf(k, QStringLiteral("MKey%1").arg(n), true));
  }
  const Json::Value& area = fj::Member(e, "SKeyArea");
  if (area.isObject()) {
    const LayoutRect r = RectOf(area);
    // A count beyond any device is a damaged file; the cells stay a few.
    const int count = std::min(cfg.skeyNum, kMaxLayoutKeys);
    const auto cells = r.right - r.left < r.bottom - r.top ? SplitRectRows(r, count) : SplitRectColumns(r, count);
    for (size_t i = 0; i < cells.size(); ++i) {
      LayoutKey k;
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
  QString name = GetPenLayoutName(penId);
  return !name.isEmpty() && GetTabletLayoutRec(name, out);
}

QString GetDevImagePath(const QString& modelCode) {
  const QString m = modelCode.toUpper();
  return QStringLiteral("DevImg/") + m + QChar('/') + m + QStringLiteral(".png");
}

QString GetKeyStateImagePath(const QString& modelCode, int kind, int index) {
  const Json::Value& e = Entry(T().layout, modelCode);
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
  out = Json::Value();
  const Json::Value& v = fj::Member(fj::Member(T().layout, "EKeyView"), modelCode.toStdString());
  if (v.isNull()) return false;
  out = v;
  return true;
}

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

int GetLayoutPenId(const QString& layoutName) {
  for (const std::string& name : T().layout.getMemberNames()) {
    if (QString::fromStdString(name).compare(layoutName, Qt::CaseInsensitive) == 0)
      return fj::GetInt(T().layout[name], "PenID");
  }
  return 0;
}

QString GetPenLayoutName(int penId) {
  auto cached = T().penNames.find(penId);
  if (cached != T().penNames.end()) return cached->second;
  QString result;
  for (const std::string& name : T().layout.getMemberNames()) {
    const Json::Value& e = T().layout[name];
    if (e.isObject() && e.isMember("PenID") && fj::GetInt(e, "PenID", -1) == penId)
      result = QString::fromStdString(name);
  }
  if (!result.isEmpty()) T().penNames[penId] = result;
  return result;
}

int GetPenKeyIndex(int penId) {
  const QString name = GetPenLayoutName(penId);
  if (name.isEmpty()) return -1;
  const Json::Value& hkeys = fj::Member(Entry(T().layout, name), "HKeys");
  for (int n = 0; n < kMaxLayoutKeys; ++n) {
    if (fj::GetInt(fj::Member(hkeys, "key" + std::to_string(n)), "FuncType", -1) == kFuncTypeEraser) return n;
  }
  return -1;
}

int HitTestSoftKey(const QString& modelCode, int x, int y, int xRange, int yRange) {
  QString model = modelCode;
  TabletLayout l;
  if (!GetTabletLayoutRec(model, l) || xRange == 0 || yRange == 0) return -1;
  const int64_t px = l.workArea.left + int64_t(l.workArea.right - l.workArea.left) * x / xRange;
  const int64_t py = l.workArea.top + int64_t(l.workArea.bottom - l.workArea.top) * y / yRange;
  for (size_t i = 0; i < l.skeys.size(); ++i) {
    const LayoutRect& r = l.skeys[i].rect;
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
