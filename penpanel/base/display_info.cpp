#include "penpanel/base/display_info.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <memory>

#include "penpanel/base/string_util.h"
#include "penpanel/base/system_backends.h"
#include "platform/display/displays.h"

namespace penpanel {

namespace {

platform::IDisplays& ProcessDisplays() { return *TheSystemBackends().displays; }

ScreenRect LastPixelRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width() - 1, r.top() + r.height() - 1}; }

}  // namespace

std::vector<DisplayInfo>& EnumDisplays(platform::IDisplays& displays, std::vector<DisplayInfo>& out) {
  out.clear();
  for (const platform::DisplayDevice& d : displays.EnumDisplaySettings())
    out.push_back({d.x, d.y, d.width, d.height, 0, 0, StdToQString(d.name)});
  std::stable_sort(out.begin(), out.end(),
                   [](const DisplayInfo& a, const DisplayInfo& b) { return a.deviceName < b.deviceName; });
  return out;
}

void GetDisplayList(platform::IDisplays& displays, std::vector<DisplayInfo>& out) { EnumDisplays(displays, out); }

int GetDisplayCount(platform::IDisplays& displays) {
  std::vector<DisplayInfo> list;
  return static_cast<int>(EnumDisplays(displays, list).size());
}

bool GetDisplayInfo(platform::IDisplays& displays, int index, DisplayInfo& out) {
  std::vector<DisplayInfo> list;
  EnumDisplays(displays, list);
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  out = list[static_cast<size_t>(index)];
  return true;
}

ScreenRect BoundingRect(const std::vector<DisplayInfo>& list) {
  ScreenRect r;
  for (const DisplayInfo& d : list) {
    r.left = std::min(r.left, d.x);
    r.top = std::min(r.top, d.y);
    r.right = std::max(r.right, d.x + d.width - 1);
    r.bottom = std::max(r.bottom, d.y + d.height - 1);
  }
  return r;
}

ScreenRect GetVirtualScreenRect(platform::IDisplays& displays) {
  std::vector<DisplayInfo> list;
  return BoundingRect(EnumDisplays(displays, list));
}

std::vector<DisplayInfo>& EnumDisplays(std::vector<DisplayInfo>& out) { return EnumDisplays(ProcessDisplays(), out); }
void GetDisplayList(std::vector<DisplayInfo>& out) { EnumDisplays(ProcessDisplays(), out); }
int GetDisplayCount() { return GetDisplayCount(ProcessDisplays()); }
bool GetDisplayInfo(int index, DisplayInfo& out) { return GetDisplayInfo(ProcessDisplays(), index, out); }
ScreenRect GetVirtualScreenRect() { return GetVirtualScreenRect(ProcessDisplays()); }

std::vector<QScreen*> GetScreensInDisplayOrder(const std::vector<DisplayInfo>& list) {
  std::vector<QScreen*> out;
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (const DisplayInfo& d : list) {
    QScreen* found = nullptr;
    for (QScreen* s : screens)
      if (s->geometry().contains(d.x, d.y)) {
        found = s;
        break;
      }
    out.push_back(found);
  }
  return out;
}

std::vector<QScreen*> GetScreensInDisplayOrder() {
  std::vector<DisplayInfo> list;
  return GetScreensInDisplayOrder(EnumDisplays(list));
}

void GetPrimaryScreenInfo(ScreenInfo& out) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect g = screen->geometry();
  out.name = screen->name();
  out.geometry = LastPixelRect(g);
  out.size = {0, 0, g.width(), g.height()};
  out.unused = {};
  out.primary = true;
}

double GetScreenScale(const QScreen* screen) {
  if (!screen) return 1.0;
  const double physical = screen->physicalDotsPerInchX();
  // A screen that reports no physical size would divide by zero.
  if (physical <= 0.0) return 1.0;
  return screen->logicalDotsPerInchX() / physical;
}

bool IsScreenNameNotAfter(const QScreen* a, const QScreen* b) {
  return QString::compare(a ? a->name() : QString(), b ? b->name() : QString(), Qt::CaseSensitive) <= 0;
}

int ScaleForSmallScreen(int size, const QSize& available) {
  if (available.width() >= kSmallScreenMinWidth && available.height() >= kSmallScreenMinHeight) return size;
  switch (size) {
    case 72: return 40;
    case 48:
    case 52: return 30;
    case kSmallScreenMinWidth: return 1000;
    case kSmallScreenMinHeight: return available.height() - kSmallScreenHeightMargin;
    default: return size;
  }
}

int ScaleForSmallScreen(int size) {
  QScreen* screen = QGuiApplication::primaryScreen();
  return ScaleForSmallScreen(size, screen ? screen->availableGeometry().size() : QSize());
}

}  // namespace penpanel
