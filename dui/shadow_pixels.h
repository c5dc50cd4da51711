#pragma once
// The shadow's pixels as a pure function: the owner's shape is eroded,
// blurred along its edges with a round kernel and filled, and the part the
// owner covers is cut out. Pixels are premultiplied BGRA in 32-bit words
// (alpha in the top byte), rows stored bottom-up.

#include <cstdint>
#include <functional>
#include <vector>

namespace Kestlib {

struct ShadowParams {
  uint8_t darkness = 150;
  uint8_t sharpness = 5;
  int8_t size = 0;
  int8_t xOffset = 5;
  int8_t yOffset = 5;
  uint32_t color = 0;  // COLORREF: red in the low byte, then green, then blue
};

// a << 24 | (R·a/255) << 16 | (G·a/255) << 8 | (B·a/255)
uint32_t PremultipliedColor(uint32_t colorref, uint32_t alpha);

// Owner rows as [start, end) columns inside its shape; an empty row is (w, 0).
struct Span {
  int start;
  int end;
};
std::vector<Span> OwnerSpans(int w, int h, const std::function<bool(int x, int y)>& inside);

// The shadow bitmap for an owner of w × h: (w + 2·size) × (h + 2·size)
// pixels, bottom-up. `inside` tells whether an owner point is in its shape.
std::vector<uint32_t> MakeShadow(const ShadowParams& p, int w, int h,
                                 const std::function<bool(int x, int y)>& inside);

// The kernel of (2K + 1)² values, K = max(size, sharpness), row by row.
std::vector<uint32_t> ShadowKernel(const ShadowParams& p);

}  // namespace Kestlib
