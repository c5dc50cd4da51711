#pragma once
// The suite's one rectangle of four integer edges. Whether right and bottom
// lie inside the rectangle is the user's to say: each alias of it documents
// its own (a display's are outside, a screen's in Penpanel's display list are
// on the last pixel).

#include <cstdint>

namespace platform {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const Rect &) const = default;
};

} // namespace platform
