#pragma once
// ZTabletLayout: the geometry of one model from TabletLayout.dt (device
// picture, work area, express keys, soft-key cells, dial keys) and the pen
// position rules of the soft-key strip.

#include <json/value.h>

#include "platform/core/rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace penhost::settings {

inline constexpr int kMaxLayoutHKeys = 50;  // "key0".."key49"
inline constexpr int kMaxLayoutMKeys = 10;  // "key0".."key9"
inline constexpr int kSoftKeyIndex = -1;     // index of every soft-key cell
inline constexpr int kSoftKeyNone = -1;      // FindSoftKeyAt: not on the strip
inline constexpr int kSoftKeyBetween = -2;   // FindSoftKeyAt: on the strip, between keys
inline constexpr int kPenKeyFuncTypeEraser = 3;  // the pen button that is the eraser

using ZRect = platform::Rect;

struct ZKeyItem {
  ZRect rect;
  ZRect rect2;  // carried for callers; the reader leaves it zero
  int32_t index = 0;
  std::string Name;
  uint8_t KeyCode0 = 0;
  uint8_t KeyCode1 = 0;
  int32_t FuncType = 0;
};

struct ZTabletLayout {
  int32_t width = 0;
  int32_t height = 0;
  ZRect workArea;
  std::vector<ZKeyItem> hkeys;
  std::vector<ZKeyItem> skeys;
  std::vector<ZKeyItem> mkeys;
};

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
