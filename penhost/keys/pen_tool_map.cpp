/*
 * Keeps the pen tool under a key worked out anew on each call, so applications without their own
 * section share one entry, and a switch made in one of them shows in the others.
 */
#include "penhost/keys/pen_tool_map.h"

#include "penhost/keys/key_func_bits.h"
#include "penhost/settings/ekey_cfg.h"

namespace penhost::keys {

ZPenToolMap::ZPenToolMap(const settings::ZEKeyCfg& cfg) : m_Cfg(cfg) {}

std::string ZPenToolMap::ToolKey(std::string_view modelCode, std::string_view appPath) const {
  return m_Cfg.HasAppCfg(modelCode, appPath) ? std::string(appPath) : std::string(kAllAppToolKey);
}

void ZPenToolMap::ToggleEraserTool(std::string_view modelCode, std::string_view appPath) {
  std::string key = ToolKey(modelCode, appPath);
  std::lock_guard lock(m_Lock);
  // A missing entry is created as 0, which is not the eraser, so the first toggle selects the
  // eraser.
  int& tool = m_Tools[key];
  tool = tool == kPenToolEraser ? kPenToolBrush : kPenToolEraser;
}

void ZPenToolMap::SetEraserTool(std::string_view modelCode, std::string_view appPath, bool on) {
  std::string key = ToolKey(modelCode, appPath);
  std::lock_guard lock(m_Lock);
  m_Tools[key] = on ? kPenToolEraser : kPenToolBrush;
}

// The application comes first here, unlike in the setters; swapped arguments would still compile.
// Looking up with find adds no entry.
int ZPenToolMap::GetPenTool(std::string_view appPath, std::string_view modelCode) const {
  std::string key = ToolKey(modelCode, appPath);
  std::lock_guard lock(m_Lock);
  auto it = m_Tools.find(key);
  return it == m_Tools.end() ? kPenToolBrush : it->second;
}

}  // namespace penhost::keys
