#pragma once
// ZTabletLayout: the geometry of one model from TabletLayout.dt (device
// picture, work area, express keys, soft-key cells, dial keys) and the pen
// position rules of the soft-key strip.

#include "foundation/tablet_desc_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace penhost::settings {

using foundation::kMaxLayoutHKeys;
inline constexpr int kMaxLayoutMKeys = 10;  // "key0".."key9"
inline constexpr int kSoftKeyIndex = -1;     // index of every soft-key cell
inline constexpr int kSoftKeyNone = -1;      // FindSoftKeyAt: not on the strip
inline constexpr int kSoftKeyBetween = -2;   // FindSoftKeyAt: on the strip, between keys
using foundation::kPenKeyFuncTypeEraser;

using ZRect = platform::Rect;

// The shared TabletLayout.dt records; Penhost fills the soft-key cells (skeys).
using ZKeyItem = foundation::ZLayoutKeyRec;
using ZTabletLayout = foundation::ZTabletLayoutRec;

// Cuts `rc` into `n` touching cells along x (Horz) or y (Vert); the first
// length mod n cells are one unit longer. n below 1 counts as 1.
std::vector<ZRect> SplitRectHorz(const ZRect& rc, int n);
std::vector<ZRect> SplitRectVert(const ZRect& rc, int n);

// Builds a layout from a model's member; `skeyNum` is the model's soft-key count.
void ParseTabletLayout(const Json::Value& member, int skeyNum, ZTabletLayout& out);

// The soft-key cell under a pen position (x, y) of a tablet reporting up to
// (maxX, maxY): its index, kSoftKeyBetween or kSoftKeyNone.
int FindSoftKeyIn(const ZTabletLayout& layout, int64_t x, int64_t y, int64_t maxX, int64_t maxY);
// Whether (x, y) lies below the soft-key band of the tablet.
bool IsOutsideSoftKeysIn(const ZTabletLayout& layout, int64_t x, int64_t y, int64_t maxX,
                         int64_t maxY);

}  // namespace penhost::settings
