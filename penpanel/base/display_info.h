#pragma once
// The attached displays in desktop coordinates, in a stable order, with the
// QScreen of each, the primary screen as a record and the small-screen rule.

#include "platform/core/rect.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QScreen;

namespace platform {
class IDisplays;
}

namespace penpanel {

struct DisplayInfo {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int reserved1 = 0;  // left 0 here; Penhost's record keeps the size in millimetres
  int reserved2 = 0;
  QString deviceName;
};

using ScreenRect = platform::Rect;

struct ScreenInfo {
  QString name;
  ScreenRect geometry;  // right and bottom on the last pixel
  ScreenRect size;      // 0, 0, width, height
  ScreenRect unused;
  bool primary = false;
};

// Every call asks `displays` afresh; sorted by device name (UTF-16 code units).
std::vector<DisplayInfo>& EnumDisplays(platform::IDisplays& displays, std::vector<DisplayInfo>& out);
void GetDisplayList(platform::IDisplays& displays, std::vector<DisplayInfo>& out);
int GetDisplayCount(platform::IDisplays& displays);
bool GetDisplayInfo(platform::IDisplays& displays, int index, DisplayInfo& out);
ScreenRect GetVirtualScreenRect(platform::IDisplays& displays);
// The same over the process's displays.
std::vector<DisplayInfo>& EnumDisplays(std::vector<DisplayInfo>& out);
void GetDisplayList(std::vector<DisplayInfo>& out);
int GetDisplayCount();
bool GetDisplayInfo(int index, DisplayInfo& out);
ScreenRect GetVirtualScreenRect();
// The bounding rectangle of the records (always holding the origin).
ScreenRect BoundingRect(const std::vector<DisplayInfo>& list);

// GUI thread from here on.
// For each display the QScreen holding its top-left pixel; null when none does.
std::vector<QScreen*> GetScreensInDisplayOrder(const std::vector<DisplayInfo>& list);
std::vector<QScreen*> GetScreensInDisplayOrder();
void GetPrimaryScreenInfo(ScreenInfo& out);
double GetScreenScale(const QScreen* screen);
bool IsScreenNameNotAfter(const QScreen* a, const QScreen* b);

inline constexpr int kSmallScreenMinWidth = 1200;
inline constexpr int kSmallScreenMinHeight = 836;
inline constexpr int kSmallScreenHeightMargin = 40;
// The rule over a given available area, and over the primary screen's.
int ScaleForSmallScreen(int size, const QSize& available);
int ScaleForSmallScreen(int size);

}  // namespace penpanel
