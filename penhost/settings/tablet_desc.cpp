#include "penhost/settings/tablet_desc.h"

#include "foundation/json_helpers.h"
#include "penhost/settings/path_text.h"

namespace penhost::settings {

namespace {

std::string ReadPackEntry(const std::filesystem::path& programDir, const char* entry) {
  return foundation::ZTabletDescFile::ReadPackEntry(programDir / kDataPackName, entry);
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
  return m_File.LoadCfgText(text);
}

bool ZTabletDesc::LoadTabletLayoutText(std::string_view text) {
  std::scoped_lock lock(m_LayoutLock, m_PenKeyLock);
  m_LayoutCache.clear();
  m_PenKeyCache.clear();
  return m_File.LoadLayoutText(text);
}

bool ZTabletDesc::GetDevCfgInfo(std::string_view modelCode, ZDevCfgInfo& out) const {
  std::string code = UpperAscii(modelCode);
  const Json::Value* member = m_File.CfgMember(code);
  if (!member) return false;
  std::lock_guard lock(m_CfgLock);
  auto it = m_CfgCache.find(code);
  if (it == m_CfgCache.end()) {
    ZDevCfgInfo info;
    ParseDevCfgInfo(*member, info);
    it = m_CfgCache.emplace(code, std::move(info)).first;
  }
  out = it->second;
  return true;
}

const ZTabletLayout* ZTabletDesc::FindLayout(const std::string& code) const {
  auto it = m_LayoutCache.find(code);
  if (it != m_LayoutCache.end()) return &it->second;
  const Json::Value* member = m_File.LayoutMember(code);
  if (!member) return nullptr;
  ZDevCfgInfo info;
  GetDevCfgInfo(code, info);
  ZTabletLayout layout;
  ParseTabletLayout(*member, info.skeyNum, layout);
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
  // The first pen layout of that id (by name) with keys decides.
  for (const std::string& name : m_File.PenLayoutNames(penId)) {
    const Json::Value& member = *m_File.LayoutMember(name);
    if (foundation::json::Member(member, "HKeys").isNull()) continue;
    const int index = foundation::EraserKeyIndex(member);
    if (index >= 0) m_PenKeyCache[penId] = index;
    return index;
  }
  return -1;
}

}  // namespace penhost::settings
