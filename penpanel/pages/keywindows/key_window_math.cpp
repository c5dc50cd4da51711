#include "penpanel/pages/keywindows/key_window_math.h"

#include "penpanel/driverlink/key_func.h"

#include <algorithm>
#include <cstdlib>

namespace penpanel {

int LabelWidthFor(int textWidth) { return std::min(textWidth + kLabelTextPadding, kLabelMaxWidth); }

LayoutRect FitLabelRect(const LayoutRect& label, const QPoint& mid1, int width) {
  LayoutRect r = label;
  if (mid1.x() < r.left) {
    r.right = r.left + width;
  } else if (mid1.x() > r.right) {
    r.left = r.right - width;
  } else {
    r.left = mid1.x() - width / 2;
    r.right = mid1.x() + width / 2;
  }
  return r;
}

QPoint GetAnchorPoint(const QPoint& p, const LayoutRect& rect) {
  const QPoint c((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  if (std::abs(c.x() - p.x()) < std::abs(c.y() - p.y())) return {c.x(), p.y() < c.y() ? rect.top : rect.bottom};
  if (p.x() < c.x()) return {rect.left, c.y()};
  if (p.x() > c.x()) return {rect.right, c.y()};
  return c;
}

LayoutRect KeyViewKeyBox(const TabletLayout& layout) {
  LayoutRect box{kKeyBoxStart, kKeyBoxStart, 0, 0};
  const auto take = [&box](const LayoutKey& key) {
    box.left = std::min(box.left, key.rect.left);
    box.top = std::min(box.top, key.rect.top);
    box.right = std::max(box.right, key.rect.right - 1);
    box.bottom = std::max(box.bottom, key.rect.bottom - 1);
  };
  for (const LayoutKey& key : layout.mkeys) take(key);
  for (const LayoutKey& key : layout.hkeys) take(key);
  return box;
}

bool IsHiddenKeyFunc(uint32_t ekFunc) {
  return ekFunc == 0x10000 || ekFunc == 0x20000 || ekFunc == kFuncKeyGroup || ekFunc == 0x40000000 ||
         ekFunc == kFuncKeyGroupSwitch;
}

}  // namespace penpanel
