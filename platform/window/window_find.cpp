// Finding windows of this and other processes: FindWindowByProp and FindWindow.
#include <unistd.h>

#include <algorithm>

#include "platform/window/endpoint.h"
#include "platform/window/endpoint_files.h"
#include "platform/window/window_system.h"

namespace platform {
using namespace window_detail;

namespace {

// Local windows (published or not) and live entries of other processes, in
// search order: message-only windows first, then top-level ones, by handle.
std::vector<EntryInfo> AllWindows() {
  std::vector<EntryInfo> all;
  {
    WindowSystem& system = WindowSystem::Get();
    std::lock_guard guard(system.lock);
    for (const auto& [hwnd, rec] : system.windows) {
      if (!rec->destroying) all.push_back(SnapshotEntry(*rec));
    }
  }
  auto remote = ListLiveEntries(WindowsDir(), static_cast<uint32_t>(getpid()));
  all.insert(all.end(), std::make_move_iterator(remote.begin()), std::make_move_iterator(remote.end()));
  std::sort(all.begin(), all.end(), [](const EntryInfo& a, const EntryInfo& b) {
    if (a.messageOnly != b.messageOnly) return a.messageOnly;
    return a.handle < b.handle;
  });
  return all;
}

}  // namespace

WindowHandle FindWindowByProp(const std::string& name, uint64_t value) {
  for (const EntryInfo& w : AllWindows()) {
    auto prop = w.props.find(name);
    if (prop != w.props.end() && prop->second == value) return w.handle;
  }
  return 0;
}

WindowHandle FindWindow(const std::optional<std::string>& className,
                        const std::optional<std::string>& title) {
  for (const EntryInfo& w : AllWindows()) {
    if (w.messageOnly) continue;
    if (className && w.className != *className) continue;
    if (title && w.title != *title) continue;
    return w.handle;
  }
  return 0;
}

}  // namespace platform
