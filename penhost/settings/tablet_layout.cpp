#include "penhost/settings/tablet_layout.h"

#include "foundation/json_util.h"

#include <algorithm>
#include <string>

namespace penhost::settings {

namespace fj = foundation::json;

namespace {

// Cells are at least a unit long; more keys than that cannot be told apart.
constexpr int kMaxSoftKeys = 256;

ZRect ReadRect(const Json::Value& pos) {
  return {fj::GetInt(pos, "left"), fj::GetInt(pos, "top"), fj::GetInt(pos, "right"),
          fj::GetInt(pos, "bottom")};
}

std::vector<ZRect> Split(const ZRect& rc, int n, bool horz) {
  n = std::clamp(n, 1, kMaxSoftKeys);
  int32_t len = horz ? rc.Width() : rc.Height();
  int32_t step = len / n, extra = len % n;
  std::vector<ZRect> cells;
  int32_t at = horz ? rc.left : rc.top;
  for (int i = 0; i < n; ++i) {
    int32_t end = at + step + (i < extra ? 1 : 0);
    cells.push_back(horz ? ZRect{at, rc.top, end, rc.bottom} : ZRect{rc.left, at, rc.right, end});
    at = end;
  }
  return cells;
}

void ReadKeys(const Json::Value& keys, int count, bool dial, std::vector<ZKeyItem>& out) {
  if (keys.isNull()) return;
  for (int i = 0; i < count; ++i) {
    const Json::Value& key = fj::Member(keys, ("key" + std::to_string(i)).c_str());
    if (key.isNull()) continue;
    ZKeyItem item;
    item.index = i;
    item.rect = ReadRect(fj::Member(key, "Pos"));
    item.KeyCode0 = static_cast<uint8_t>(fj::GetInt(key, "KeyCode0"));
    if (dial) item.KeyCode1 = static_cast<uint8_t>(fj::GetInt(key, "KeyCode1"));
    item.FuncType = fj::GetInt(key, "FuncType");
    item.Name = fj::GetString(key, "Name");
    out.push_back(std::move(item));
  }
}

bool Contains(const ZRect& rc, int64_t x, int64_t y) {
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

}  // namespace

std::vector<ZRect> SplitRectHorz(const ZRect& rc, int n) { return Split(rc, n, true); }
std::vector<ZRect> SplitRectVert(const ZRect& rc, int n) { return Split(rc, n, false); }

void ParseTabletLayout(const Json::Value& m, int skeyNum, ZTabletLayout& out) {
  const Json::Value& size = fj::Member(m, "Size");
  out.width = fj::GetInt(size, "width");
  out.height = fj::GetInt(size, "height");
  out.workArea = ReadRect(fj::Member(fj::Member(m, "WorkArea"), "Pos"));
  out.hkeys.clear();
  out.skeys.clear();
  out.mkeys.clear();
  ReadKeys(fj::Member(m, "HKeys"), kMaxLayoutHKeys, false, out.hkeys);
  ReadKeys(fj::Member(m, "MKeys"), kMaxLayoutMKeys, true, out.mkeys);
  const Json::Value& area = fj::Member(m, "SKeyArea");
  if (area.isNull()) return;
  ZRect pos = ReadRect(fj::Member(area, "Pos"));
  // The strip runs along the top edge of the work area, as tall as SKeyArea.
  ZRect strip{out.workArea.left, out.workArea.top, out.workArea.right,
              out.workArea.top + pos.Height()};
  auto cells = pos.Width() >= pos.Height() ? SplitRectHorz(strip, skeyNum)
                                           : SplitRectVert(strip, skeyNum);
  for (const ZRect& cell : cells) {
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
