#include "platform/window/endpoint.h"

#include <cctype>

#include "platform/window/endpoint_files.h"
#include "platform/window/window_system.h"

namespace platform {
using namespace window_detail;

bool SetProp(WindowHandle hwnd, const std::string& name, uint64_t value) {
  std::shared_ptr<Endpoint> endpoint;
  EntryInfo info;
  uint64_t version = 0;
  {
    WindowSystem& system = WindowSystem::Get();
    std::lock_guard guard(system.lock);
    auto it = system.windows.find(hwnd);
    if (it == system.windows.end()) return false;
    WindowRec& rec = *it->second;
    rec.props[name] = value;
    version = ++rec.entryVersion;
    if (!rec.endpoint) return true;
    endpoint = rec.endpoint;
    info = SnapshotEntry(rec);
  }
  return endpoint->Rewrite(info, version);
}

namespace {

// The entry of a window of this process, or of another process's published window.
std::optional<EntryInfo> EntryOf(WindowHandle hwnd) {
  if (IsLocalHandle(hwnd)) {
    WindowSystem& system = WindowSystem::Get();
    std::lock_guard guard(system.lock);
    auto it = system.windows.find(hwnd);
    if (it == system.windows.end()) return std::nullopt;
    return SnapshotEntry(*it->second);
  }
  if (hwnd == 0) return std::nullopt;
  return ReadLiveEntry(WindowsDir(), hwnd);
}

}  // namespace

std::optional<uint64_t> GetProp(WindowHandle hwnd, const std::string& name) {
  auto info = EntryOf(hwnd);
  if (!info) return std::nullopt;
  auto prop = info->props.find(name);
  if (prop == info->props.end()) return std::nullopt;
  return prop->second;
}

std::optional<std::string> GetWindowText(WindowHandle hwnd) {
  auto info = EntryOf(hwnd);
  if (!info) return std::nullopt;
  return info->title;
}

uint32_t RegisterWindowMessage(const std::string& name) {
  // FNV-1a over the lower-cased name: stable across processes and builds.
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= static_cast<uint32_t>(std::tolower(c));
    hash *= 16777619u;
  }
  constexpr uint32_t kRange = kRegisteredMessageLast - kRegisteredMessageFirst + 1;
  return kRegisteredMessageFirst + hash % kRange;
}

std::optional<int64_t> SendCopyData(WindowHandle target, uint64_t wParam, uint64_t dwData,
                                    std::span<const uint8_t> bytes, uint32_t timeoutMs) {
  CopyRequest copy{dwData, bytes.data(), bytes.size()};
  return SendToWindow(Msg{target, WM_COPYDATA, wParam, 0}, &copy, timeoutMs);
}

bool SetCopyDataReader(WindowHandle hwnd, uint64_t wParam, CopyDataReader handler) {
  std::shared_ptr<CopyDataHook> old;
  {
    WindowSystem& system = WindowSystem::Get();
    std::lock_guard guard(system.lock);
    auto it = system.windows.find(hwnd);
    if (it == system.windows.end() || it->second->destroying || it->second->queue != CurrentQueue()) return false;
    old = std::move(it->second->copyReader);
    if (handler) {
      auto hook = std::make_shared<CopyDataHook>();
      hook->wParam = wParam;
      hook->handler = std::move(handler);
      it->second->copyReader = std::move(hook);
    }
  }
  ClearCopyDataHook(old);
  return true;
}

}  // namespace platform
