/*
 * Stateless geometry for the key windows. SettleLabelSpot looks for a free place for a key's
 * label: the given spot, then its mirror image across the key, then each of the two pushed outward
 * past the obstacles. KeyViewKeyBox and KeyViewColumnShifts serve PlanKeyView, the first giving
 * the origin and height, the second making room between columns.
 */
#include "penpanel/pages/keywindows/key_window_math.h"

#include "penpanel/driverlink/key_func.h"

#include <algorithm>
#include <cstdlib>

namespace penpanel {

int LabelWidthFor(int textWidth) { return std::min(textWidth + kLabelTextPadding, kLabelMaxWidth); }

// Resizes in the horizontal direction while keeping the edge nearest `mid1`, so the leader still
// meets the label. For a label from 100 to 160 and width 80: mid1.x 90 gives 100 to 180, 170 gives
// 80 to 160, and 130 centres it at 90 to 170.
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

// Picks the middle of the edge facing `p`, by the larger distance from the centre; a tie goes to
// the left or right edge. For a rectangle 0, 0, 100, 40 and p (60, 100) the distances are 10 and
// 80, so the result is (50, 40). The centre itself is returned when `p` lies on it.
QPoint GetAnchorPoint(const QPoint& p, const LayoutRect& rect) {
  const QPoint c((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  if (std::abs(c.x() - p.x()) < std::abs(c.y() - p.y())) return {c.x(), p.y() < c.y() ? rect.top : rect.bottom};
  if (p.x() < c.x()) return {rect.left, c.y()};
  if (p.x() > c.x()) return {rect.right, c.y()};
  return c;
}

bool RectsOverlap(const LayoutRect& a, const LayoutRect& b) {
  // Strict comparisons: rectangles that merely share an edge do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

namespace {

// Whether the leader leaves the key sideways (else up or down).
bool LeavesSideways(const LabelSpot& spot, const LayoutRect& key) {
  // Both terms are doubled, as left + right is twice the centre; this avoids rounding a half pixel
  // away.
  const int dx = 2 * spot.mid1.x() - (key.left + key.right);
  const int dy = 2 * spot.mid1.y() - (key.top + key.bottom);
  return std::abs(dx) >= std::abs(dy);
}

bool Inside(const LayoutRect& r, const LayoutRect& bounds) {
  return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

const LayoutRect* FirstOverlap(const LayoutRect& r, const std::vector<LayoutRect>& obstacles) {
  for (const LayoutRect& o : obstacles)
    if (RectsOverlap(r, o)) return &o;
  return nullptr;
}

// Moves the label (not the leader's points) outward, away from the key,
// past each obstacle its text covers, until it is clear or leaves `bounds`.
bool PushOutward(LabelSpot& spot, const LayoutRect& key, const std::function<LayoutRect(const LabelSpot&)>& textRectOf,
                 const std::vector<LayoutRect>& obstacles, const LayoutRect& bounds) {
  const bool sideways = LeavesSideways(spot, key);
  const int side = sideways ? 2 * spot.mid1.x() - (key.left + key.right) : 2 * spot.mid1.y() - (key.top + key.bottom);
  // The leader ends at the key's centre, so there is no outward direction to push in.
  if (side == 0) return false;
  // One pass more than there are obstacles: after a push past each of them, the last pass can
  // still find the text clear.
  for (size_t i = 0; i <= obstacles.size(); ++i) {
    const LayoutRect text = textRectOf(spot);
    if (!Inside(text, bounds)) return false;
    const LayoutRect* hit = FirstOverlap(text, obstacles);
    if (!hit) return true;
    int d = 0;
    // The push is measured from the text, not the label's frame: text starting at 190 against an
    // obstacle ending at 200 moves right by 10 + kLabelPushGap.
    if (sideways) d = side > 0 ? hit->right + kLabelPushGap - text.left : hit->left - kLabelPushGap - text.right;
    else d = side > 0 ? hit->bottom + kLabelPushGap - text.top : hit->top - kLabelPushGap - text.bottom;
    if (sideways) {
      spot.label.left += d;
      spot.label.right += d;
    } else {
      spot.label.top += d;
      spot.label.bottom += d;
    }
  }
  return false;
}

}  // namespace

LabelSpot MirroredSpot(const LabelSpot& spot, const LayoutRect& key) {
  LabelSpot m = spot;
  if (LeavesSideways(spot, key)) {
    const int sum = key.left + key.right;
    // Left and right trade places so that left stays the smaller. With a key from 100 to 140 the
    // sum is 240, and a label from 160 to 220 lands at 20 to 80.
    m.label.left = sum - spot.label.right;
    m.label.right = sum - spot.label.left;
    m.mid0.setX(sum - spot.mid0.x());
    m.mid1.setX(sum - spot.mid1.x());
  } else {
    const int sum = key.top + key.bottom;
    m.label.top = sum - spot.label.bottom;
    m.label.bottom = sum - spot.label.top;
    m.mid0.setY(sum - spot.mid0.y());
    m.mid1.setY(sum - spot.mid1.y());
  }
  return m;
}

LabelSpot SettleLabelSpot(const LabelSpot& spot, const LayoutRect& key,
                          const std::function<LayoutRect(const LabelSpot&)>& textRectOf,
                          const std::vector<LayoutRect>& obstacles, const LayoutRect& bounds) {
  const auto clear = [&](const LabelSpot& s) {
    const LayoutRect text = textRectOf(s);
    return Inside(text, bounds) && !FirstOverlap(text, obstacles);
  };
  const LabelSpot mirrored = MirroredSpot(spot, key);
  if (clear(spot)) return spot;
  if (clear(mirrored)) return mirrored;
  // Works on copies, since PushOutward leaves a spot moved even when it fails. If neither can be
  // cleared, the given spot is returned unchanged, overlap and all.
  for (LabelSpot s : {spot, mirrored})
    if (PushOutward(s, key, textRectOf, obstacles, bounds)) return s;
  return spot;
}

LayoutRect KeyViewKeyBox(const TabletLayout& layout) {
  LayoutRect box{kKeyBoxStart, kKeyBoxStart, 0, 0};
  const auto take = [&box](const LayoutKey& key) {
    box.left = std::min(box.left, key.rect.left);
    box.top = std::min(box.top, key.rect.top);
    // Right and bottom become inclusive here, while left and top are plain minimums that never
    // exceed kKeyBoxStart.
    box.right = std::max(box.right, key.rect.right - 1);
    box.bottom = std::max(box.bottom, key.rect.bottom - 1);
  };
  for (const LayoutKey& key : layout.mkeys) take(key);
  for (const LayoutKey& key : layout.hkeys) take(key);
  return box;
}

std::vector<int> KeyViewColumnShifts(const std::vector<QRect>& items, const std::vector<int>& labelWidths, int gap) {
  std::vector<int> lefts;
  for (const QRect& r : items) lefts.push_back(r.left());
  std::sort(lefts.begin(), lefts.end());
  lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
  std::vector<int> shifts(items.size(), 0);
  // Columns go from left to right, so the shifts of the columns further left are final when they
  // are read. A whole column moves by the largest shift one of its items needs, which keeps it
  // aligned.
  for (int column : lefts) {
    int shift = 0;
    for (size_t b = 0; b < items.size(); ++b) {
      if (items[b].left() != column) continue;
      for (size_t a = 0; a < items.size(); ++a) {
        const bool sharesRows = items[a].top() <= items[b].bottom() && items[b].top() <= items[a].bottom();
        if (items[a].left() >= column || !sharesRows) continue;
        const int labelEnd = items[a].right() + shifts[a] + gap + labelWidths[a];
        // An item ending at 59 with gap 10 and a label 124 wide has labelEnd 193; a column at 150
        // then moves by 193 + 11 - 150 = 54 and starts at 204. A column that already has room
        // keeps shift 0.
        shift = std::max(shift, labelEnd + gap + 1 - column);
      }
    }
    for (size_t b = 0; b < items.size(); ++b)
      if (items[b].left() == column) shifts[b] = shift;
  }
  return shifts;
}

bool IsHiddenKeyFunc(uint32_t ekFunc) {
  // Compares whole values, not bits: a code that merely contains 0x10000 is not matched by it.
  return ekFunc == 0x10000 || ekFunc == 0x20000 || ekFunc == kFuncKeyGroup || ekFunc == 0x40000000 ||
         ekFunc == kFuncKeyGroupSwitch;
}

}  // namespace penpanel
