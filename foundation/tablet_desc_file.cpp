#include "foundation/tablet_desc_file.h"

#include "foundation/buffer.h"
#include "foundation/json_helpers.h"
#include "foundation/sys_helpers.h"
#include "foundation/zip_entry.h"

#include <algorithm>

namespace foundation {

namespace fj = json;

namespace {

// More dials than any tablet carries means a damaged table, not a device.
constexpr int32_t kMaxDials = 64;
// Cells are at least a unit long; more keys than that cannot be told apart.
constexpr int kMaxSoftKeys = 256;

platform::Rect ReadRect(const Json::Value& pos) {
  return {fj::GetInt(pos, "left"), fj::GetInt(pos, "top"), fj::GetInt(pos, "right"), fj::GetInt(pos, "bottom")};
}

std::string KeyName(int n) { return "key" + std::to_string(n); }

void ReadKeys(const Json::Value& keys, int count, bool dial, std::vector<ZLayoutKeyRec>& out) {
  out.clear();
  if (keys.isNull()) return;
  for (int i = 0; i < count; ++i) {
    const Json::Value& key = fj::Member(keys, KeyName(i).c_str());
    if (key.isNull()) continue;
    ZLayoutKeyRec item;
    item.index = i;
    item.rect = ReadRect(fj::Member(key, "Pos"));
    item.KeyCode0 = static_cast<uint8_t>(fj::GetInt(key, "KeyCode0"));
    if (dial) item.KeyCode1 = static_cast<uint8_t>(fj::GetInt(key, "KeyCode1"));
    item.FuncType = fj::GetInt(key, "FuncType");
    item.Name = fj::GetString(key, "Name");
    out.push_back(std::move(item));
  }
}

}  // namespace

void ReadTabletCfg(const Json::Value& m, ZTabletCfgRec& out) {
  out.EnablePenKey0 = fj::GetBool(m, "EnablePenKey0");
  out.IsTouchHKey = fj::GetBool(m, "IsTouchHKey");
  out.LCD = fj::GetBool(m, "LCD");
  out.Dormant = fj::GetBool(m, "Dormant");
  out.AmbientLighting = fj::GetBool(m, "AmbientLighting");
  out.battery = fj::GetBool(m, "battery");
  out.bluetooth = fj::GetBool(m, "bluetooth");
  out.isMonitor = fj::GetBool(m, "isMonitor");
  out.bOSD = fj::GetBool(m, "bOSD");
  out.isTouchMonitor = fj::GetBool(m, "isTouchMonitor");
  out.bMultimedia = fj::GetBool(m, "bMultimedia");
  out.mouseModel = fj::GetBool(m, "mouseModel");
  out.HideEnableHKey = fj::GetBool(m, "HideEnableHKey");
  out.EnablePressKeyView = fj::GetBool(m, "EnablePressKeyView");
  out.EnableKeyGroup = fj::GetBool(m, "EnableKeyGroup");
  out.Multimedia = fj::Member(m, "Multimedia");
  out.hkeyNum = fj::GetInt(m, "hkeyNum");
  out.skeyNum = fj::GetInt(m, "skeyNum");
  out.PenKeyCount = fj::GetInt(m, "PenKeyCount");
  out.mkeyNum = fj::GetInt(m, "mkeyNum");
  out.Langs = fj::GetInt(m, "Langs");
  out.penModel = fj::GetString(m, "penModel");
  out.ProductName = fj::GetString(m, "ProductName");
  out.ProductName_Abroad = fj::GetString(m, "ProductName_Abroad");
  out.MKeys.clear();
  for (int i = 0; i < out.mkeyNum && i < kMaxDials; ++i) {
    ZMKeyConfigRec dial;
    ReadDialConfig(m, i, dial);
    out.MKeys.push_back(dial);
  }
}

bool ReadDialConfig(const Json::Value& m, int index, ZMKeyConfigRec& out) {
  const Json::Value& dial = fj::Member(fj::Member(m, "MKeyConfig"), ("MKey" + std::to_string(index)).c_str());
  out = {fj::GetInt(dial, "FuncGroupCount"), fj::GetInt(dial, "MKeyType")};
  return dial.isObject();
}

void ReadTabletLayout(const Json::Value& m, int dialKeys, ZTabletLayoutRec& out) {
  const Json::Value& size = fj::Member(m, "Size");
  out.width = fj::GetInt(size, "width");
  out.height = fj::GetInt(size, "height");
  out.workArea = ReadRect(fj::Member(fj::Member(m, "WorkArea"), "Pos"));
  out.skeys.clear();
  ReadKeys(fj::Member(m, "HKeys"), kMaxLayoutHKeys, false, out.hkeys);
  ReadKeys(fj::Member(m, "MKeys"), std::clamp(dialKeys, 0, kMaxLayoutHKeys), true, out.mkeys);
  const Json::Value& area = fj::Member(m, "SKeyArea");
  out.hasSKeyArea = area.isObject();
  out.skeyArea = out.hasSKeyArea ? ReadRect(fj::Member(area, "Pos")) : platform::Rect{};
}

int EraserKeyIndex(const Json::Value& m) {
  const Json::Value& keys = fj::Member(m, "HKeys");
  if (keys.isNull()) return -1;
  for (int i = 0; i < kMaxLayoutHKeys; ++i) {
    const Json::Value& key = fj::Member(keys, KeyName(i).c_str());
    if (!key.isNull() && fj::GetInt(key, "FuncType") == kPenKeyFuncTypeEraser) return i;
  }
  return -1;
}

std::vector<platform::Rect> SplitRect(const platform::Rect& rc, int n, bool horz) {
  n = std::clamp(n, 1, kMaxSoftKeys);
  const int32_t len = horz ? rc.Width() : rc.Height();
  const int32_t step = len / n, extra = len % n;
  std::vector<platform::Rect> cells;
  cells.reserve(n);
  int32_t at = horz ? rc.left : rc.top;
  for (int i = 0; i < n; ++i) {
    const int32_t end = at + step + (i < extra ? 1 : 0);
    cells.push_back(horz ? platform::Rect{at, rc.top, end, rc.bottom} : platform::Rect{rc.left, at, rc.right, end});
    at = end;
  }
  return cells;
}

std::string ZTabletDescFile::ReadPackEntry(const std::filesystem::path& pack, const char* entry) {
  ZBuffer buf;
  if (!ReadZipEntry(pack, entry, buf)) return {};
  return std::string(buf.View());
}

bool ZTabletDescFile::Load(std::string_view text, Json::Value& table) {
  Json::Value parsed;
  if (!ParseJsonText(text, parsed, kJsonTextUtf8) || !parsed.isObject()) {
    table = Json::Value(Json::objectValue);
    return false;
  }
  table = std::move(parsed);
  return true;
}

const Json::Value* ZTabletDescFile::Find(const Json::Value& table, const std::string& code) {
  return table.find(code.data(), code.data() + code.size());
}

std::vector<std::string> ZTabletDescFile::PenLayoutNames(int penId) const {
  std::vector<std::string> names;
  for (const std::string& name : m_Layout.getMemberNames()) {
    const Json::Value& member = m_Layout[name];
    const Json::Value& id = fj::Member(member, "PenID");
    if (member.isObject() && id.isNumeric() && fj::AsInt64(id) == penId) names.push_back(name);
  }
  return names;
}

}  // namespace foundation
