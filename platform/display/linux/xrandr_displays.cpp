#include "platform/display/linux/xrandr_displays.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr int kDefaultDpi = 96;
constexpr std::string_view kXftDpiResource = "Xft.dpi:";
constexpr double kMinDpi = 1;
constexpr double kMaxDpi = 10000;  // anything larger is a broken resource, not a screen
constexpr int kMinRandrMinor = 3;  // 1.3: current screen resources and the primary output

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using XDisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct Output {
  uint64_t id = 0;
  std::string name;
  DisplayRect rect;
  bool primary = false;
};

bool HasRandr(Display* dpy) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(dpy, &eventBase, &errorBase)) return false;
  if (!XRRQueryVersion(dpy, &major, &minor)) return false;
  return major > 1 || (major == 1 && minor >= kMinRandrMinor);
}

std::optional<Output> ReadOutput(Display* dpy, XRRScreenResources* res, RROutput id) {
  XRROutputInfo* info = XRRGetOutputInfo(dpy, res, id);
  if (!info) return std::nullopt;
  std::optional<Output> out;
  if (info->crtc != None) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(dpy, res, info->crtc);
    if (crtc && crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
      out = Output{id, std::string(info->name, info->nameLen),
                   DisplayRect{crtc->x, crtc->y, crtc->x + static_cast<int32_t>(crtc->width),
                               crtc->y + static_cast<int32_t>(crtc->height)},
                   false};
    }
    if (crtc) XRRFreeCrtcInfo(crtc);
  }
  XRRFreeOutputInfo(info);
  return out;
}

bool ContainsOrigin(const DisplayRect& r) { return r.left <= 0 && r.right > 0 && r.top <= 0 && r.bottom > 0; }

// X may leave the primary output unset (Xvfb does); the screen at the origin
// then plays that part, as it always does on a desktop with a primary monitor.
void EnsurePrimary(std::vector<Output>& outputs) {
  for (const Output& o : outputs) {
    if (o.primary) return;
  }
  for (Output& o : outputs) {
    if (ContainsOrigin(o.rect)) {
      o.primary = true;
      return;
    }
  }
  if (!outputs.empty()) outputs.front().primary = true;
}

// The active outputs of the default screen, in the server's order.
std::vector<Output> ReadOutputs(Display* dpy) {
  std::vector<Output> outputs;
  if (!HasRandr(dpy)) return outputs;
  Window root = DefaultRootWindow(dpy);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy, root);
  if (!res) return outputs;
  RROutput primary = XRRGetOutputPrimary(dpy, root);
  for (int i = 0; i < res->noutput; ++i) {
    if (auto out = ReadOutput(dpy, res, res->outputs[i])) {
      out->primary = res->outputs[i] == primary;
      outputs.push_back(std::move(*out));
    }
  }
  XRRFreeScreenResources(res);
  EnsurePrimary(outputs);
  return outputs;
}

}  // namespace

XrandrDisplays::~XrandrDisplays() {
  if (m_Display) XCloseDisplay(m_Display);
}

Display* XrandrDisplays::Connection() {
  if (!m_Display) m_Display = XOpenDisplay(nullptr);
  return m_Display;
}

std::vector<DisplayDevice> XrandrDisplays::EnumDisplaySettings() {
  std::vector<DisplayDevice> out;
  std::lock_guard guard(m_Lock);
  Display* dpy = Connection();
  if (!dpy) return out;
  for (Output& o : ReadOutputs(dpy)) {
    out.push_back(DisplayDevice{std::move(o.name), o.rect.left, o.rect.top, o.rect.right - o.rect.left,
                                o.rect.bottom - o.rect.top});
  }
  return out;
}

std::vector<MonitorDevice> XrandrDisplays::EnumMonitors() {
  std::vector<MonitorDevice> out;
  std::lock_guard guard(m_Lock);
  Display* dpy = Connection();
  if (!dpy) return out;
  for (Output& o : ReadOutputs(dpy)) {
    // No work area is read: the window manager's struts do not matter to the mapping.
    out.push_back(MonitorDevice{o.id, std::move(o.name), o.rect, o.rect, o.rect, o.primary});
  }
  return out;
}

int ParseXftDpi(const char* resources) {
  if (!resources) return kDefaultDpi;
  std::string_view text(resources);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (line.substr(0, kXftDpiResource.size()) == kXftDpiResource) {
      std::string_view value = line.substr(kXftDpiResource.size());
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      double dpi = 0;  // from_chars: the decimal point must not follow the locale
      auto [stop, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
      if (ec == std::errc() && std::isfinite(dpi) && dpi >= kMinDpi && dpi <= kMaxDpi)
        return static_cast<int>(std::lround(dpi));
      return kDefaultDpi;
    }
    pos = end + 1;
  }
  return kDefaultDpi;
}

// A connection of its own: Xlib reads the resource string only when it
// connects, and the DPI is asked seldom (when the mapping is computed).
int XrandrDisplays::GetMonitorDpi(uint64_t handle) {
  XDisplayPtr dpy(XOpenDisplay(nullptr));
  if (!dpy) return 0;
  for (const Output& o : ReadOutputs(dpy.get())) {
    if (o.id == handle) return ParseXftDpi(XResourceManagerString(dpy.get()));
  }
  return 0;
}

}  // namespace platform
