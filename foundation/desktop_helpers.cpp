#include "foundation/desktop_helpers.h"

#include <json/value.h>

#include "foundation/path_helpers.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "platform/core/environment.h"
#include "platform/system/desktop_seams.h"

namespace foundation {

ZShellList::ZShellList(std::filesystem::path file) : m_File(std::move(file)) {}

bool ZShellList::IsListed(std::string_view processPath) {
  std::call_once(m_Loaded, [this] { Load(); });
  return m_Names.count(ToLowerAscii(GetFileTitleOfPath(processPath))) > 0;
}

void ZShellList::Load() {
  Json::Value names;
  if (!ReadJsonFile(m_File.string(), names, kJsonTextUtf8) || !names.isArray()) return;
  for (const Json::Value& name : names)
    if (name.isString()) m_Names.insert(ToLowerAscii(name.asString()));
}

std::string GetForegroundAppPath(platform::IForegroundWindows& windows, ZShellList& shell) {
  platform::DesktopWindowId window = windows.GetForegroundWindow();
  if (window == 0) return {};
  std::string own = windows.GetWindowProcessPath(window);
  if (shell.IsListed(own)) return own;
  std::string hosted;
  for (platform::DesktopWindowId child : windows.GetVisibleChildren(window)) {
    std::string path = windows.GetWindowProcessPath(child);
    if (!path.empty()) hosted = std::move(path);
  }
  return hosted.empty() ? own : hosted;
}

namespace {
ZShellList& ProgramShellList() {
  static ZShellList list(platform::ExecutableDir() / kShellListFile);
  return list;
}
}  // namespace

std::string GetForegroundAppPath() {
  return GetForegroundAppPath(*platform::Desktop().foreground, ProgramShellList());
}

bool IsShellListedProcess(std::string_view path) { return ProgramShellList().IsListed(path); }

bool IsServiceRunning(const std::string& name) { return platform::Desktop().services->IsRunning(name); }

bool SetClipboardText(const std::string& text) { return platform::Desktop().clipboard->SetText(text).ok(); }

}  // namespace foundation
