#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

#include "platform/system/linux/linux_desktop.h"
#include "platform/system/linux/x_errors.h"
#include "platform/system/process.h"

namespace platform {
namespace {

// A deep or huge window tree (or a loop from a misbehaving server) must not
// stall the pen sample that asked.
constexpr size_t kMaxChildWindows = 4096;
constexpr int kMaxTreeDepth = 64;
// A window manager puts the application's window one or two levels below
// its frame; look no deeper than that for the window carrying the pid.
constexpr int kMaxFrameDepth = 2;
constexpr size_t kMaxFrameWindows = 64;
// _NET_ACTIVE_WINDOW source indication: asked for on the user's behalf, as
// a pager does, so window managers do not refuse it as focus stealing.
constexpr long kActivateSourcePager = 2;
// Windows whose changes are watched; the set starts over beyond this.
constexpr size_t kMaxWatchedWindows = 4096;
// What a watched window reports: its own and its children's structure, its properties.
constexpr long kWatchMask = StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask;

class X11ForegroundWindows final : public IForegroundWindows {
 public:
  X11ForegroundWindows() {
    x11::CountXErrors();
    m_Display = XOpenDisplay(nullptr);
    if (!m_Display) return;
    m_ActiveWindow = XInternAtom(m_Display, "_NET_ACTIVE_WINDOW", False);
    m_WmPid = XInternAtom(m_Display, "_NET_WM_PID", False);
    m_WmCheck = XInternAtom(m_Display, "_NET_SUPPORTING_WM_CHECK", False);
  }
  ~X11ForegroundWindows() override {
    if (m_Watcher.joinable()) {
      const uint64_t one = 1;
      (void)!write(m_StopFd, &one, sizeof one);
      m_Watcher.join();
    }
    if (m_StopFd >= 0) close(m_StopFd);
    if (m_Display) XCloseDisplay(m_Display);
  }
  X11ForegroundWindows(const X11ForegroundWindows&) = delete;
  X11ForegroundWindows& operator=(const X11ForegroundWindows&) = delete;

  DesktopWindowId GetForegroundWindow() override {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Display) return 0;
    unsigned long value = 0;
    const bool kept = ReadCardinal(Root(), m_ActiveWindow, XA_WINDOW, value);
    m_ActiveKept.store(kept);
    TakeEvents();
    if (kept) {
      Watch(value);
      return value;
    }
    // No window manager keeps the active window (a bare X server such as
    // Xvfb): the window holding the keyboard focus is the one in front.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_Display, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == Root()) return 0;
    return ClientOf(TopLevelOf(focus));
  }

  std::string GetWindowProcessPath(DesktopWindowId window) override {
    const uint32_t pid = GetWindowProcessId(window);
    return pid ? GetProcessImagePath(pid) : std::string();
  }

  std::vector<DesktopWindowId> GetVisibleChildren(DesktopWindowId window) override {
    std::vector<DesktopWindowId> visible;
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Display || window == 0) return visible;
    size_t seen = 0;
    Watch(window);
    Walk(window, visible, seen);
    TakeEvents();
    return visible;
  }

  DesktopWindowId GetWindowUnderCursor() override {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Display) return 0;
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // False: the pointer is on another screen.
    const bool here = XQueryPointer(m_Display, Root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    const DesktopWindowId under = here && child != None ? ClientOf(child) : 0;
    TakeEvents();
    return under;
  }

  uint32_t GetWindowProcessId(DesktopWindowId window) override {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Display || window == 0) return 0;
    unsigned long pid = 0;
    Watch(window);
    const bool known = ReadCardinal(window, m_WmPid, XA_CARDINAL, pid);
    TakeEvents();
    return known ? static_cast<uint32_t>(pid) : 0;
  }

  bool ActivateWindow(DesktopWindowId window) override {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Display || window == 0) return false;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(m_Display, window, &attrs) || attrs.map_state != IsViewable) return false;
    const unsigned long errorsBefore = x11::XErrorsOnThisThread();
    if (WindowManagerRuns()) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = window;
      e.xclient.message_type = m_ActiveWindow;
      e.xclient.format = 32;
      e.xclient.data.l[0] = kActivateSourcePager;
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(m_Display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
      XRaiseWindow(m_Display, TopLevelOf(window));
      XSetInputFocus(m_Display, window, RevertToParent, CurrentTime);
    }
    XSync(m_Display, False);
    TakeEvents();
    return x11::XErrorsOnThisThread() == errorsBefore;
  }

  // Counts what the X server reports: the root's active window, windows coming,
  // going, moving or being reparented, the pid property of a window read here.
  // Without the active-window property the foreground follows the input focus,
  // which the server reports to no bystander: every call counts then.
  uint64_t ChangeCount() override {
    if (!m_Display) return 0;
    StartWatching();
    if (!m_ActiveKept.load()) return m_Changes.fetch_add(1) + 1;
    return m_Changes.load();
  }

 private:
  void StartWatching() {
    std::call_once(m_WatchStarted, [this] {
      std::lock_guard<std::mutex> guard(m_Lock);
      m_Watching = true;
      XSelectInput(m_Display, Root(), SubstructureNotifyMask | PropertyChangeMask);
      unsigned long value = 0;
      m_ActiveKept.store(ReadCardinal(Root(), m_ActiveWindow, XA_WINDOW, value));
      m_StopFd = eventfd(0, EFD_CLOEXEC);
      if (m_StopFd < 0) {
        // Without a watcher nothing can be known to stay: count every call.
        m_ActiveKept.store(false);
        m_Watching = false;
        return;
      }
      m_Watcher = std::thread([this] { WatchLoop(); });
    });
  }

  // Waits on the connection; whatever arrives is read and counted. Requests
  // made under m_Lock read events too: they are counted there (TakeEvents).
  void WatchLoop() {
    pollfd fds[2] = {{ConnectionNumber(m_Display), POLLIN, 0}, {m_StopFd, POLLIN, 0}};
    for (;;) {
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents) break;
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // The server is gone: nothing will change any more, and nothing stays known.
        m_ActiveKept.store(false);
        break;
      }
      std::lock_guard<std::mutex> guard(m_Lock);
      XEventsQueued(m_Display, QueuedAfterReading);
      TakeEvents();
    }
  }

  // Counts the events already read from the connection (no request, no read).
  void TakeEvents() {
    bool changed = false;
    while (XEventsQueued(m_Display, QueuedAlready) > 0) {
      XEvent e;
      XNextEvent(m_Display, &e);
      if (e.type == PropertyNotify) {
        const Atom watched = e.xproperty.window == Root() ? m_ActiveWindow : m_WmPid;
        if (e.xproperty.atom == watched) changed = true;
      } else {
        changed = true;
      }
    }
    if (changed) m_Changes.fetch_add(1);
  }

  // Asks the server to report `w`'s changes (once ChangeCount is in use).
  void Watch(Window w) {
    if (!m_Watching || w == None) return;
    if (m_Watched.size() >= kMaxWatchedWindows) m_Watched.clear();
    if (m_Watched.insert(w).second) XSelectInput(m_Display, w, kWatchMask);
  }

  Window Root() const { return DefaultRootWindow(m_Display); }

  // One 32-bit item of a window property, delivered by Xlib as a long.
  bool ReadCardinal(Window w, Atom property, Atom type, unsigned long& value) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int rc = XGetWindowProperty(m_Display, w, property, 0, 1, False, type, &actualType, &actualFormat,
                                &items, &after, &data);
    bool ok = rc == Success && actualType == type && actualFormat == 32 && items == 1 && data;
    if (ok) value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return ok && value != 0;
  }

  bool HasPid(Window w) {
    unsigned long pid = 0;
    return ReadCardinal(w, m_WmPid, XA_CARDINAL, pid);
  }

  // A compliant window manager names a child window of its own on the root,
  // and that window names itself.
  bool WindowManagerRuns() {
    unsigned long check = 0, self = 0;
    return ReadCardinal(Root(), m_WmCheck, XA_WINDOW, check) && ReadCardinal(check, m_WmCheck, XA_WINDOW, self) &&
           self == check;
  }

  // The child of the root that holds `w` (w itself when it is one).
  Window TopLevelOf(Window w) {
    for (int depth = 0; depth < kMaxTreeDepth; ++depth) {
      Window root = None, parent = None;
      Window* children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(m_Display, w, &root, &parent, &children, &count)) return w;
      if (children) XFree(children);
      if (parent == None || parent == root) return w;
      w = parent;
    }
    return w;
  }

  // The application window of a top-level window: itself when it carries a
  // pid, else the first window below it that does (a window manager's frame
  // holds the application's window), else the top-level window.
  Window ClientOf(Window top) {
    if (HasPid(top)) return top;
    std::deque<std::pair<Window, int>> queue{{top, 0}};
    size_t looked = 0;
    while (!queue.empty() && looked < kMaxFrameWindows) {
      const auto [w, depth] = queue.front();
      queue.pop_front();
      Window root = None, parent = None;
      Window* children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(m_Display, w, &root, &parent, &children, &count)) continue;
      Window found = None;
      for (unsigned int i = 0; i < count && found == None && looked < kMaxFrameWindows; ++i, ++looked) {
        if (HasPid(children[i])) found = children[i];
        else if (depth + 1 < kMaxFrameDepth) queue.emplace_back(children[i], depth + 1);
      }
      if (children) XFree(children);
      if (found != None) return found;
    }
    return top;
  }

  void Walk(Window parent, std::vector<DesktopWindowId>& visible, size_t& seen) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_Display, parent, &root, &up, &children, &count)) return;
    for (unsigned int i = 0; i < count && seen < kMaxChildWindows; ++i) {
      ++seen;
      XWindowAttributes attrs;
      // IsViewable: mapped, and every ancestor mapped too.
      if (XGetWindowAttributes(m_Display, children[i], &attrs) && attrs.map_state == IsViewable)
        visible.push_back(children[i]);
      Watch(children[i]);
      Walk(children[i], visible, seen);
    }
    if (children) XFree(children);
  }

  std::mutex m_Lock;  // guards m_Display and m_Watched: one request at a time on the connection
  Display* m_Display = nullptr;
  bool m_Watching = false;
  std::unordered_set<Window> m_Watched;
  std::atomic<uint64_t> m_Changes{1};
  std::atomic<bool> m_ActiveKept{false};
  std::once_flag m_WatchStarted;
  int m_StopFd = -1;
  std::thread m_Watcher;  // waits on the connection for the server's notices
  Atom m_ActiveWindow = None;
  Atom m_WmPid = None;
  Atom m_WmCheck = None;
};

}  // namespace

std::unique_ptr<IForegroundWindows> CreateX11ForegroundWindows() {
  return std::make_unique<X11ForegroundWindows>();
}

}  // namespace platform
