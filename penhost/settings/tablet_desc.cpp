#include "penhost/settings/tablet_desc.h"

#include "foundation/buffer.h"
#include "foundation/json_util.h"
#include "foundation/sys_helpers.h"
#include "foundation/zip_entry.h"
#include "penhost/settings/path_text.h"

namespace penhost::settings {

namespace fj = foundation::json;

namespace {

// The entry's text; empty when the pack or the entry cannot be read.
std::string ReadPackEntry(const std::filesystem::path& programDir, const char* entry) {
  foundation::ZBuffer buf;
  if (!foundation::ReadZipEntry(programDir / kDataPackName, entry, buf)) return {};
  return std::string(buf.View());
}

bool LoadDoc(std::string_view text, Json::Value& doc) {
  doc = Json::Value();
  Json::Value parsed;
  if (!foundation::ParseJsonText(text, parsed, foundation::kJsonTextUtf8) || !parsed.isObject()) return false;
  doc = std::move(parsed);
  return true;
}

}  // namespace

bool ZTabletDesc::LoadTabletCfg(const std::filesystem::path& programDir) {
  return LoadTabletCfgText(ReadPackEntry(programDir, kTabletCfgEntry));
}

bool ZTabletDesc::LoadTabletLayout(const std::filesystem::path& programDir) {
  return LoadTabletLayoutText(ReadPackEntry(programDir, kTabletLayoutEntry));
}

bool ZTabletDesc::LoadTabletCfgText(std::string_view text) {
  std::lock_guard lock(m_CfgLock);
  m_CfgCache.clear();
  return LoadDoc(text, m_Cfg);
}

bool ZTabletDesc::LoadTabletLayoutText(std::string_view text) {
  std::scoped_lock lock(m_LayoutLock, m_PenKeyLock);
  m_LayoutCache.clear();
  m_PenKeyCache.clear();
  return LoadDoc(text, m_Layout);
}

bool ZTabletDesc::GetDevCfgInfo(std::string_view modelCode, ZDevCfgInfo& out) const {
  std::string code = UpperAscii(modelCode);
  const Json::Value& member = fj::Member(m_Cfg, code.c_str());
  if (!m_Cfg.isObject() || !m_Cfg.isMember(code)) return false;
  std::lock_guard lock(m_CfgLock);
  auto it = m_CfgCache.find(code);
  if (it == m_CfgCache.end()) {
    ZDevCfgInfo info;
    ParseDevCfgInfo(member, info);
    it = m_CfgCache.emplace(code, std::move(info)).first;
  }
  out = it->second;
  return true;
}

const ZTabletLayout* ZTabletDesc::FindLayout(const std::string& code) const {
  auto it = m_LayoutCache.find(code);
  if (it != m_LayoutCache.end()) return &it->second;
  if (!m_Layout.isObject() || !m_Layout.isMember(code)) return nullptr;
  ZDevCfgInfo info;
  GetDevCfgInfo(code, info);
  ZTabletLayout layout;
  ParseTabletLayout(m_Layout[code], info.skeyNum, layout);
  return &m_LayoutCache.emplace(code, std::move(layout)).first->second;
}

bool ZTabletDesc::LoadLayoutOfDev(std::string_view modelCode, ZTabletLayout& out) const {
  std::lock_guard lock(m_LayoutLock);
  const ZTabletLayout* layout = FindLayout(UpperAscii(modelCode));
  if (!layout) return false;
  out = *layout;
  return true;
}

bool ZTabletDesc::GetLayoutKeyName(std::string_view modelCode, uint8_t keyCode,
                                   ZKeyItem& out) const {
  std::lock_guard lock(m_LayoutLock);
  const ZTabletLayout* layout = FindLayout(UpperAscii(modelCode));
  if (!layout) return false;
  for (const ZKeyItem& key : layout->hkeys) {
    if (key.KeyCode0 == keyCode) {
      out = key;
      return true;
    }
  }
  for (const ZKeyItem& key : layout->mkeys) {
    if (key.KeyCode0 == keyCode || key.KeyCode1 == keyCode) {
      out = key;
      return true;
    }
  }
  return false;
}

int ZTabletDesc::FindSoftKeyAt(std::string_view modelCode, int64_t x, int64_t y, int64_t maxX,
                               int64_t maxY) const {
  std::lock_guard lock(m_LayoutLock);
  const ZTabletLayout* layout = FindLayout(UpperAscii(modelCode));
  return layout ? FindSoftKeyIn(*layout, x, y, maxX, maxY) : kSoftKeyNone;
}

bool ZTabletDesc::IsPenOutsideSoftKeys(int64_t x, int64_t y, std::string_view modelCode,
                                       int64_t maxX, int64_t maxY) const {
  std::lock_guard lock(m_LayoutLock);
  const ZTabletLayout* layout = FindLayout(UpperAscii(modelCode));
  return layout && IsOutsideSoftKeysIn(*layout, x, y, maxX, maxY);
}

int ZTabletDesc::GetPenKeyIndex(int penId) const {
  std::lock_guard lock(m_PenKeyLock);
  auto cached = m_PenKeyCache.find(penId);
  if (cached != m_PenKeyCache.end()) return cached->second;
  if (!m_Layout.isObject()) return -1;
  for (const std::string& name : m_Layout.getMemberNames()) {
    const Json::Value& member = m_Layout[name];
    const Json::Value& id = fj::Member(member, "PenID");
    if (!member.isObject() || !id.isNumeric() || fj::AsInt64(id) != penId) continue;
    const Json::Value& keys = fj::Member(member, "HKeys");
    if (keys.isNull()) continue;
    for (int i = 0; i < kMaxLayoutHKeys; ++i) {
      const Json::Value& key = fj::Member(keys, ("key" + std::to_string(i)).c_str());
      if (!key.isNull() && fj::GetInt(key, "FuncType") == kPenKeyFuncTypeEraser) {
        m_PenKeyCache[penId] = i;
        return i;
      }
    }
    return -1;  // the first pen layout of that id decides
  }
  return -1;
}

}  // namespace penhost::settings
