/*
 * Works out whose settings apply by comparing the foreground path with the settings application's
 * path on each request, and answers with the path last stored by SetCurAppPath when the two match.
 */
#include "penhost/input/cur_app_path.h"

#include "foundation/app_cfg.h"
#include "foundation/desktop_helpers.h"
#include "foundation/text_convert.h"

namespace penhost::input {

std::string ChooseCurAppPath(std::string_view foreground, std::string_view uiAppPath,
                             std::string_view curAppPath) {
  const std::string_view path = foundation::TrimBlanks(foreground);
  const std::string_view ui = foundation::TrimBlanks(uiAppPath);
  // No known settings application (or no foreground window) matches nothing.
  if (!ui.empty() && foundation::EqualsNoCaseAscii(path, ui)) return std::string(curAppPath);
  return std::string(path);
}

ZCurAppPath::ZCurAppPath(Source foreground, Source uiAppPath)
    : m_Foreground(std::move(foreground)),
      m_UIAppPath(uiAppPath ? std::move(uiAppPath)
                            : Source([] { return foundation::AppCfg().GetUIAppPath(); })) {}

void ZCurAppPath::SetCurAppPath(std::string path) {
  std::lock_guard lock(m_Lock);
  m_CurAppPath = std::move(path);
}

std::string ZCurAppPath::CurAppPath() const {
  std::lock_guard lock(m_Lock);
  return m_CurAppPath;
}

std::string ZCurAppPath::GetCurAppPath() const {
  // Both sources run without m_Lock, which CurAppPath holds only while copying, so a slow source
  // does not hold up SetCurAppPath on another thread.
  return ChooseCurAppPath(m_Foreground(), m_UIAppPath(), CurAppPath());
}

}  // namespace penhost::input
