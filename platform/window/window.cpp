#include "platform/window/window.h"

#include <unistd.h>

#include "platform/window/endpoint_files.h"
#include "platform/window/window_system.h"

namespace platform {
using namespace window_detail;

namespace window_detail {

EntryInfo SnapshotEntry(const WindowRec& rec) {
  EntryInfo info;
  info.handle = rec.handle;
  info.pid = static_cast<uint32_t>(rec.handle >> 32);
  info.className = rec.className;
  info.title = rec.title;
  info.messageOnly = rec.messageOnly;
  info.props = rec.props;
  return info;
}

}  // namespace window_detail

namespace {

// Makes a created window findable by other processes. A failure leaves it a
// window of this process only.
void Publish(WindowHandle hwnd) {
  WindowSystem& system = WindowSystem::Get();
  EntryInfo info;
  uint64_t version;
  {
    std::lock_guard guard(system.lock);
    auto it = system.windows.find(hwnd);
    if (it == system.windows.end()) return;
    info = SnapshotEntry(*it->second);
    version = ++it->second->entryVersion;
  }
  std::shared_ptr<Endpoint> endpoint = Endpoint::Publish(info, version);
  if (!endpoint) return;
  {
    std::lock_guard guard(system.lock);
    auto it = system.windows.find(hwnd);
    if (it == system.windows.end() || it->second->destroying) return;  // unpublished again
    it->second->endpoint = endpoint;
    if (it->second->entryVersion == version) return;
    info = SnapshotEntry(*it->second);  // changed while the files were made
    version = it->second->entryVersion;
  }
  endpoint->Rewrite(info, version);
}

void Forget(WindowHandle hwnd) {
  WindowSystem& system = WindowSystem::Get();
  std::lock_guard guard(system.lock);
  system.windows.erase(hwnd);
}

}  // namespace

WindowHandle CreateWindow(const std::string& className, const std::string& title, WndProc proc,
                          void* createParam, bool messageOnly) {
  if (!proc) return 0;
  auto rec = std::make_shared<WindowRec>();
  rec->queue = CurrentQueue();
  if (rec->queue->closed) return 0;  // the thread is ending
  rec->proc = proc;
  rec->className = className;
  rec->title = title;
  rec->messageOnly = messageOnly;
  WindowSystem& system = WindowSystem::Get();
  {
    std::lock_guard guard(system.lock);
    uint32_t index;
    do {
      index = ++system.nextIndex;
    } while (index == 0);
    rec->handle = (static_cast<WindowHandle>(getpid()) << 32) | index;
    system.windows[rec->handle] = rec;
  }
  const WindowHandle hwnd = rec->handle;
  CreateStruct cs{createParam, rec->className.c_str(), rec->title.c_str()};
  if (proc(hwnd, WM_NCCREATE, 0, reinterpret_cast<int64_t>(&cs)) == 0) {
    Forget(hwnd);
    return 0;
  }
  if (proc(hwnd, WM_CREATE, 0, reinterpret_cast<int64_t>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (!className.empty()) Publish(hwnd);
  return hwnd;
}

bool DestroyWindow(WindowHandle hwnd) {
  WindowSystem& system = WindowSystem::Get();
  std::shared_ptr<Endpoint> endpoint;
  std::shared_ptr<CopyDataHook> copyReader;
  WndProc proc;
  {
    std::lock_guard guard(system.lock);
    auto it = system.windows.find(hwnd);
    if (it == system.windows.end()) return false;
    WindowRec& rec = *it->second;
    if (rec.queue != CurrentQueue() || rec.destroying) return false;
    rec.destroying = true;
    endpoint = std::move(rec.endpoint);
    copyReader = std::move(rec.copyReader);
    proc = rec.proc;
  }
  endpoint.reset();  // other processes stop seeing it before it goes
  ClearCopyDataHook(copyReader);
  proc(hwnd, WM_DESTROY, 0, 0);
  proc(hwnd, WM_NCDESTROY, 0, 0);
  Forget(hwnd);
  return true;
}

bool IsWindow(WindowHandle hwnd) {
  if (hwnd == 0) return false;
  if (IsLocalHandle(hwnd)) return WindowSystem::Get().Find(hwnd) != nullptr;
  return IsEntryLive(WindowsDir(), hwnd);
}

int64_t DefWindowProc(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_NCCREATE:
      return 1;
    default:
      return 0;
  }
}

bool SetWindowUserData(WindowHandle hwnd, void* data) {
  WindowSystem& system = WindowSystem::Get();
  std::lock_guard guard(system.lock);
  auto it = system.windows.find(hwnd);
  if (it == system.windows.end()) return false;
  it->second->userData = data;
  return true;
}

void* GetWindowUserData(WindowHandle hwnd) {
  WindowSystem& system = WindowSystem::Get();
  std::lock_guard guard(system.lock);
  auto it = system.windows.find(hwnd);
  return it == system.windows.end() ? nullptr : it->second->userData;
}

}  // namespace platform
