/*
 * Works out the measures of a keyboard window from its size, layout type and key count, and keeps
 * a window position inside the desktop. The size selects a row in two constant tables and the
 * layout type a column in one of them, so both tables need the same row order.
 */
#include "penpanel/pages/vkeyboard/vkeyboard_wnd_geometry.h"

#include "penpanel/driverlink/vk_list_store.h"

#include <algorithm>

namespace penpanel {
namespace {

struct SizeRow {
  int keyFont, keyW, keyH, titleBar, titleFont, radius, titlePad, barPad, buttonMargin, button;
};

// Index 0 is every size outside 2..5.
constexpr SizeRow kSizeRows[] = {
    {0, 72, 36, 28, 21, 8, 12, 5, 5, 16},      {2, 86, 44, 32, 23, 8, 14, 6, 6, 20},
    {8, 122, 60, 48, 29, 12, 20, 10, 10, 28},  {14, 160, 80, 62, 35, 20, 26, 13, 13, 36},
    {20, 194, 96, 76, 41, 24, 32, 15, 15, 46},
};

struct LayoutCell {
  int w, h, a, b;  // ring: thickness in a; lists: gaps h/v in a/b
};

// [size row][layout type]
constexpr LayoutCell kLayoutCells[5][4] = {
    {{360, 360, 106, 0}, {364, 350, 10, 10}, {196, 316, 12, 20}, {364, 158, 12, 20}},
    {{460, 460, 136, 0}, {428, 392, 15, 10}, {232, 373, 12, 23}, {428, 171, 12, 23}},
    {{620, 620, 183, 0}, {628, 530, 20, 15}, {332, 534, 20, 35}, {628, 249, 24, 34}},
    {{800, 800, 235, 0}, {800, 693, 25, 20}, {432, 695, 24, 44}, {800, 324, 24, 44}},
    {{980, 980, 288, 0}, {984, 857, 32, 30}, {532, 857, 32, 56}, {984, 401, 32, 56}},
};

// Keys per row, indexed by layout type like the columns of kLayoutCells; a new layout type needs
// an entry in both.
constexpr int kColumns[4] = {1, 4, 2, 4};

// Sizes 2 to 5 map to rows 1 to 4 and anything else to row 0, so a stray stored size still gives a
// valid index.
int SizeRowOf(int32_t size) { return size >= 2 && size <= 5 ? size - 1 : 0; }

}  // namespace

// Size 3 selects row 2, with keys of 122 by 60; layout type 1 then gives a window of 628 by 530
// with gaps of 20 and 15 and 4 columns.
sVKeyWndGeometry VKeyWndGeometryFor(int32_t size, int32_t layoutType, int32_t keyCount) {
  sVKeyWndGeometry g;
  g.sizeClass = size;
  g.keyCount = keyCount;
  const int row = SizeRowOf(size);
  const SizeRow& s = kSizeRows[row];
  g.keyFont = s.keyFont;
  g.keyWidth = s.keyW;
  g.keyHeight = s.keyH;
  g.titleBarHeight = s.titleBar;
  g.titleFont = s.titleFont;
  g.radius = s.radius;
  g.titlePadding = s.titlePad;
  g.barPadding = s.barPad;
  g.buttonMargin = s.buttonMargin;
  g.buttonSize = s.button;
  // An unknown layout type would index outside the table, so the result keeps its default width,
  // height and columns and just the size-dependent fields are filled.
  if (layoutType < kVKeyLayoutRing || layoutType > kVKeyLayoutHList) return g;
  const LayoutCell& c = kLayoutCells[row][layoutType];
  g.columns = kColumns[layoutType];
  g.width = c.w;
  g.height = c.h;
  if (layoutType == kVKeyLayoutRing) {
    g.thickness = c.a;
  } else {
    g.hGap = c.a;
    g.vGap = c.b;
  }
  return g;
}

sVKeyWndGeometry GetVKeyWndGeometry(const QString& modelCode, const QString& guid) {
  const sVKeyBoard* board = FindVKeyBoard(modelCode, guid);
  if (!board) return sVKeyWndGeometry();
  return VKeyWndGeometryFor(board->Size, board->LayoutType, board->KeyCount());
}

// The right and bottom limits are applied before the last max, so the top left corner wins when
// the window is larger than the desktop. On a desktop from 0 to 1919, a width of 370 turns x 1800
// into 1549, while a width of 2000 gives -81 and then 0.
QPoint ClampVKeyWndPos(const QPoint& want, const QSize& outer, const QRect& desktop) {
  const int x = std::max(std::min(std::max(want.x(), desktop.left()), desktop.right() - outer.width()), desktop.left());
  const int y = std::max(std::min(std::max(want.y(), desktop.top()), desktop.bottom() - outer.height()), desktop.top());
  return {x, y};
}

}  // namespace penpanel
