#pragma once
// ZTabletDesc: the two device description tables of data.rs (TabletCfg.dt and
// TabletLayout.dt) and the look-ups by model code. Loaded once on the main
// thread before devices open; the record caches are filled on first use from
// device threads, each under its own lock.

#include "penhost/settings/dev_cfg_info.h"
#include "penhost/settings/tablet_layout.h"

#include "foundation/tablet_desc_file.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace penhost::settings {

using foundation::kDataPackName;
using foundation::kTabletCfgEntry;
using foundation::kTabletLayoutEntry;

class ZTabletDesc {
 public:
  // Read the entry of the data pack (`programDir`/data.rs). False when the
  // archive, the entry or its JSON is missing or bad; look-ups then find nothing.
  bool LoadTabletCfg(const std::filesystem::path& programDir);
  bool LoadTabletLayout(const std::filesystem::path& programDir);
  // The same from the entries' text.
  bool LoadTabletCfgText(std::string_view text);
  bool LoadTabletLayoutText(std::string_view text);

  // Model codes are upper-cased before every look-up.
  bool GetDevCfgInfo(std::string_view modelCode, ZDevCfgInfo& out) const;
  bool LoadLayoutOfDev(std::string_view modelCode, ZTabletLayout& out) const;
  bool GetLayoutKeyName(std::string_view modelCode, uint8_t keyCode, ZKeyItem& out) const;
  int FindSoftKeyAt(std::string_view modelCode, int64_t x, int64_t y, int64_t maxX,
                    int64_t maxY) const;
  bool IsPenOutsideSoftKeys(int64_t x, int64_t y, std::string_view modelCode, int64_t maxX,
                            int64_t maxY) const;
  // The number of the first pen button of kind 3 on the pen layout of `penId`; -1 when none.
  int GetPenKeyIndex(int penId) const;

  // Read-only views for the shipped-data checks.
  const Json::Value& CfgDocument() const { return m_File.Cfg(); }
  const Json::Value& LayoutDocument() const { return m_File.Layout(); }

 private:
  const ZTabletLayout* FindLayout(const std::string& code) const;  // under m_LayoutLock

  foundation::ZTabletDescFile m_File;  // written only while loading
  mutable std::mutex m_CfgLock;  // guards m_CfgCache
  mutable std::map<std::string, ZDevCfgInfo> m_CfgCache;
  mutable std::mutex m_LayoutLock;  // guards m_LayoutCache; may take m_CfgLock inside
  mutable std::map<std::string, ZTabletLayout> m_LayoutCache;
  mutable std::mutex m_PenKeyLock;  // guards m_PenKeyCache
  mutable std::map<int, int> m_PenKeyCache;
};

}  // namespace penhost::settings
