#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <mutex>

#include "platform/system/linux/linux_desktop.h"
#include "platform/system/process.h"

namespace platform {
namespace {

// A deep or huge window tree (or a loop from a misbehaving server) must not
// stall the pen sample that asked.
constexpr size_t kMaxChildWindows = 4096;

// Xlib's default handler ends the process on any error; a window that
// vanished between two requests is normal here, so errors are only results.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class X11ForegroundWindows final : public IForegroundWindows {
 public:
  X11ForegroundWindows() {
    static std::once_flag handlerSet;
    std::call_once(handlerSet, [] { XSetErrorHandler(&IgnoreXError); });
    m_Display = XOpenDisplay(nullptr);
    if (!m_Display) return;
    m_ActiveWindow = XInternAtom(m_Display, "_NET_ACTIVE_WINDOW", False);
    m_WmPid = XInternAtom(m_Display, "_NET_WM_PID", False);
  }
  ~X11ForegroundWindows() override {
    if (m_Display) XCloseDisplay(m_Display);
  }
  X11ForegroundWindows(const X11ForegroundWindows&) = delete;
  X11ForegroundWindows& operator=(const X11ForegroundWindows&) = delete;

  DesktopWindowId GetForegroundWindow() override {
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Display) return 0;
    unsigned long value = 0;
    if (!ReadCardinal(DefaultRootWindow(m_Display), m_ActiveWindow, XA_WINDOW, value)) return 0;
    return value;
  }

  std::string GetWindowProcessPath(DesktopWindowId window) override {
    unsigned long pid = 0;
    {
      std::lock_guard<std::mutex> guard(m_Lock);
      if (!m_Display || window == 0) return {};
      if (!ReadCardinal(window, m_WmPid, XA_CARDINAL, pid)) return {};
    }
    return GetProcessImagePath(static_cast<uint32_t>(pid));
  }

  std::vector<DesktopWindowId> GetVisibleChildren(DesktopWindowId window) override {
    std::vector<DesktopWindowId> visible;
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Display || window == 0) return visible;
    size_t seen = 0;
    Walk(window, visible, seen);
    return visible;
  }

 private:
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
      Walk(children[i], visible, seen);
    }
    if (children) XFree(children);
  }

  std::mutex m_Lock;  // guards m_Display: one request at a time on the connection
  Display* m_Display = nullptr;
  Atom m_ActiveWindow = None;
  Atom m_WmPid = None;
};

}  // namespace

std::unique_ptr<IForegroundWindows> CreateX11ForegroundWindows() {
  return std::make_unique<X11ForegroundWindows>();
}

}  // namespace platform
