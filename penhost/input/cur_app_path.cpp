#include "penhost/input/cur_app_path.h"

#include "foundation/app_cfg.h"
#include "foundation/desktop_helpers.h"

#include <algorithm>
#include <cctype>

namespace penhost::input {

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string ChooseCurAppPath(std::string_view foreground, std::string_view uiAppPath,
                             std::string_view curAppPath) {
  const std::string_view path = Trim(foreground);
  const std::string_view ui = Trim(uiAppPath);
  // No known settings application (or no foreground window) matches nothing.
  if (!ui.empty() && EqualNoCase(path, ui)) return std::string(curAppPath);
  return std::string(path);
}

ZCurAppPath::ZCurAppPath(Source foreground, Source uiAppPath)
    : m_Foreground(foreground ? std::move(foreground)
                              : Source([] { return foundation::GetForegroundAppPath(); })),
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
  return ChooseCurAppPath(m_Foreground(), m_UIAppPath(), CurAppPath());
}

}  // namespace penhost::input
