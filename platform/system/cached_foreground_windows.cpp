#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/core/clock.h"
#include "platform/system/foreground_windows.h"

namespace platform {

namespace {

// A walk of a huge tree per window is not kept for many windows.
constexpr size_t kMaxCachedWindows = 256;

class CachedForegroundWindows final : public IForegroundWindows {
 public:
  explicit CachedForegroundWindows(std::unique_ptr<IForegroundWindows> inner) : m_Inner(std::move(inner)) {}

  DesktopWindowId GetForegroundWindow() override {
    const uint64_t count = m_Inner->ChangeCount();
    std::lock_guard guard(m_Lock);
    Sync(count);
    if (!m_Foreground) m_Foreground = m_Inner->GetForegroundWindow();
    return *m_Foreground;
  }

  std::string GetWindowProcessPath(DesktopWindowId window) override {
    const uint64_t count = m_Inner->ChangeCount();
    std::lock_guard guard(m_Lock);
    Sync(count);
    Entry& e = EntryOf(window);
    if (!e.path) e.path = m_Inner->GetWindowProcessPath(window);
    return *e.path;
  }

  std::vector<DesktopWindowId> GetVisibleChildren(DesktopWindowId window) override {
    const uint64_t count = m_Inner->ChangeCount();
    std::lock_guard guard(m_Lock);
    Sync(count);
    Entry& e = EntryOf(window);
    if (!e.children) e.children = m_Inner->GetVisibleChildren(window);
    return *e.children;
  }

  DesktopWindowId GetWindowUnderCursor() override {
    const uint64_t count = m_Inner->ChangeCount();
    std::lock_guard guard(m_Lock);
    Sync(count);
    return ReadUnderCursor();
  }

  uint32_t GetWindowProcessId(DesktopWindowId window) override {
    const uint64_t count = m_Inner->ChangeCount();
    std::lock_guard guard(m_Lock);
    Sync(count);
    Entry& e = EntryOf(window);
    if (!e.pid) e.pid = m_Inner->GetWindowProcessId(window);
    return *e.pid;
  }

  bool ActivateWindow(DesktopWindowId window) override {
    std::lock_guard guard(m_Lock);
    const bool done = m_Inner->ActivateWindow(window);
    // The change notice follows; until then nothing read before may stand.
    Forget();
    return done;
  }

  uint64_t ChangeCount() override { return m_Inner->ChangeCount(); }

  DesktopWindowId GetSampleWindowUnderCursor(bool fresh) override {
    const uint64_t count = m_Inner->ChangeCount();
    std::lock_guard guard(m_Lock);
    Sync(count);
    if (!fresh && m_Under && Clock().TickMs() - m_UnderReadMs <= kSampleWindowMaxAgeMs) return *m_Under;
    return ReadUnderCursor();
  }

 private:
  struct Entry {
    std::optional<std::string> path;
    std::optional<uint32_t> pid;
    std::optional<std::vector<DesktopWindowId>> children;
  };

  // Drops every answer when the desktop changed since they were read. The
  // count is taken before the lock (a backend's count is safe from any
  // thread), so the pen paths of several tablets wait on no one's file or
  // server look-up for it; an answer read after a newer count is only newer.
  void Sync(uint64_t count) {
    if (count != m_Count) {
      m_Count = count;
      Forget();
    }
  }

  void Forget() {
    m_Foreground.reset();
    m_Under.reset();
    m_Windows.clear();
  }

  Entry& EntryOf(DesktopWindowId window) {
    if (m_Windows.size() >= kMaxCachedWindows && !m_Windows.count(window)) m_Windows.clear();
    return m_Windows[window];
  }

  DesktopWindowId ReadUnderCursor() {
    m_Under = m_Inner->GetWindowUnderCursor();
    m_UnderReadMs = Clock().TickMs();
    return *m_Under;
  }

  std::mutex m_Lock;  // guards everything below and serialises calls into m_Inner (but ChangeCount)
  std::unique_ptr<IForegroundWindows> m_Inner;
  uint64_t m_Count = 0;
  std::optional<DesktopWindowId> m_Foreground;
  std::optional<DesktopWindowId> m_Under;
  uint64_t m_UnderReadMs = 0;
  std::unordered_map<DesktopWindowId, Entry> m_Windows;
};

}  // namespace

std::unique_ptr<IForegroundWindows> CreateCachedForegroundWindows(std::unique_ptr<IForegroundWindows> inner) {
  return std::make_unique<CachedForegroundWindows>(std::move(inner));
}

}  // namespace platform
