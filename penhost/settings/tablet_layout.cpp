#include "penhost/settings/tablet_layout.h"

#include <algorithm>
#include <string>

namespace penhost::settings {

namespace {

bool Contains(const ZRect& rc, int64_t x, int64_t y) {
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

}  // namespace

std::vector<ZRect> SplitRectHorz(const ZRect& rc, int n) { return foundation::SplitRect(rc, n, true); }
std::vector<ZRect> SplitRectVert(const ZRect& rc, int n) { return foundation::SplitRect(rc, n, false); }

void ParseTabletLayout(const Json::Value& m, int skeyNum, ZTabletLayout& out) {
  foundation::ReadTabletLayout(m, kMaxLayoutMKeys, out);
  if (!out.hasSKeyArea) return;
  const ZRect& pos = out.skeyArea;
  // The strip runs along the top edge of the work area, as tall as SKeyArea.
  ZRect strip{out.workArea.left, out.workArea.top, out.workArea.right, out.workArea.top + pos.Height()};
  for (const ZRect& cell : foundation::SplitRect(strip, skeyNum, pos.Width() >= pos.Height())) {
    ZKeyItem item;
    item.rect = cell;
    item.index = kSoftKeyIndex;
    out.skeys.push_back(std::move(item));
  }
}

int FindSoftKeyIn(const ZTabletLayout& layout, int64_t x, int64_t y, int64_t maxX, int64_t maxY) {
  // A device that reports no range cannot be placed on the strip.
  if (maxX <= 0 || maxY <= 0) return kSoftKeyNone;
  const ZRect& wa = layout.workArea;
  int64_t px = x * (wa.right - wa.left) / maxX + wa.left;
  int64_t py = y * (wa.bottom - wa.top) / maxY + wa.top;
  for (size_t i = 0; i < layout.skeys.size(); ++i)
    if (Contains(layout.skeys[i].rect, px, py)) return static_cast<int>(i);
  if (!layout.skeys.empty() && py < layout.skeys.front().rect.bottom) return kSoftKeyBetween;
  return kSoftKeyNone;
}

bool IsOutsideSoftKeysIn(const ZTabletLayout& layout, int64_t x, int64_t y, int64_t maxX,
                         int64_t maxY) {
  // A layout without a work-area height counts as height 1, so it has no band.
  int64_t h = std::max<int64_t>(layout.workArea.Height(), 1);
  int64_t s = layout.skeys.empty() ? 0 : std::clamp<int64_t>(layout.skeys.front().rect.Height(), 0, h);
  int64_t top = maxY - (h - s) * maxY / h;
  // The maximum itself is a position on the tablet, so the far edges count as inside.
  return x >= 0 && x <= maxX && y >= top && y <= maxY;
}

}  // namespace penhost::settings
