#include "dui/shadow_pixels.h"

#include <algorithm>
#include <cmath>

namespace Kestlib {

uint32_t PremultipliedColor(uint32_t colorref, uint32_t alpha) {
  const uint32_t r = colorref & 0xff;
  const uint32_t g = (colorref >> 8) & 0xff;
  const uint32_t b = (colorref >> 16) & 0xff;
  return alpha << 24 | (r * alpha / 255) << 16 | (g * alpha / 255) << 8 | (b * alpha / 255);
}

std::vector<Span> OwnerSpans(int w, int h, const std::function<bool(int x, int y)>& inside) {
  std::vector<Span> spans(static_cast<size_t>(std::max(h, 0)), Span{w, 0});
  for (int y = 0; y < h; ++y) {
    int start = 0;
    while (start < w && !inside(start, y)) ++start;
    if (start == w) continue;
    int end = w;
    while (end > start && !inside(end - 1, y)) --end;
    spans[static_cast<size_t>(y)] = {start, end};
  }
  return spans;
}

namespace {

int Radius(const ShadowParams& p) { return std::max<int>(std::max<int>(p.size, 0), p.sharpness); }

}  // namespace

std::vector<uint32_t> ShadowKernel(const ShadowParams& p) {
  const int K = Radius(p);
  const int S = std::max<int>(p.size, 0);
  const int n = 2 * K + 1;
  const double C = S > p.sharpness ? S - p.sharpness : 0;
  std::vector<uint32_t> k(static_cast<size_t>(n * n), 0);
  for (int i = -K; i <= K; ++i) {
    for (int j = -K; j <= K; ++j) {
      const double d = std::sqrt(static_cast<double>(i * i + j * j));
      uint32_t v = 0;
      if (d < C) {
        v = PremultipliedColor(p.color, p.darkness);
      } else if (d <= K) {
        const double a = (1.0 - (d - C) / (p.sharpness + 1.0)) * p.darkness;
        v = PremultipliedColor(p.color, static_cast<uint32_t>(std::max(0.0, a)));
      }
      k[static_cast<size_t>((i + K) * n + (j + K))] = v;
    }
  }
  return k;
}

std::vector<uint32_t> MakeShadow(const ShadowParams& p, int w, int h,
                                 const std::function<bool(int x, int y)>& inside) {
  // a negative size would make the bitmap smaller than the owner: treated as 0
  const int S = std::max<int>(p.size, 0);
  const int W = w + 2 * S;
  const int H = h + 2 * S;
  const int K = Radius(p);
  std::vector<uint32_t> px(static_cast<size_t>(std::max(W, 0)) * static_cast<size_t>(std::max(H, 0)), 0);
  if (w <= 0 || h <= 0) return px;
  auto at = [&](int x, int row) -> uint32_t& {  // shadow row, top-down
    return px[static_cast<size_t>(H - 1 - row) * static_cast<size_t>(W) + static_cast<size_t>(x)];
  };

  const std::vector<Span> owner = OwnerSpans(w, h, inside);
  // shadow row i is list entry i + 1; one empty entry above and below
  std::vector<Span> list(static_cast<size_t>(std::max(h, H) + 2), Span{W, 0});
  for (int y = 0; y < h; ++y) {
    const Span& o = owner[static_cast<size_t>(y)];
    list[static_cast<size_t>(y + S + 1)] = {o.start + S, o.end + S};
  }

  for (int n = 0; n < p.sharpness - S; ++n) {
    std::vector<Span> next = list;
    for (size_t k = 1; k + 1 < list.size(); ++k) {
      next[k].start = 1 + std::max({list[k - 1].start, list[k].start, list[k + 1].start});
      next[k].end = std::min({list[k - 1].end, list[k].end, list[k + 1].end}) - 1;
    }
    list = std::move(next);
  }

  const std::vector<uint32_t> kernel = ShadowKernel(p);
  const int kn = 2 * K + 1;
  auto stamp = [&](int cx, int cy) {
    for (int dy = -K; dy <= K; ++dy) {
      const int y = cy + dy;
      if (y < 0 || y >= H) continue;
      for (int dx = -K; dx <= K; ++dx) {
        const int x = cx + dx;
        if (x < 0 || x >= W) continue;
        uint32_t& dst = at(x, y);
        dst = std::max(dst, kernel[static_cast<size_t>((dy + K) * kn + (dx + K))]);
      }
    }
  };
  for (int i = K; i <= H - K - 1; ++i) {
    const Span& row = list[static_cast<size_t>(i + 1)];
    if (row.start >= row.end) continue;
    const Span& up = list[static_cast<size_t>(i)];
    const Span& down = list[static_cast<size_t>(i + 2)];
    const int leadStop = std::min(std::max(up.start, down.start) + 1, row.end);
    for (int x = row.start; x < leadStop; ++x) stamp(x, i);
    for (int x = std::max(leadStop, std::min(up.end, down.end) - 1); x < row.end; ++x) stamp(x, i);
  }

  const uint32_t F = PremultipliedColor(p.color, p.darkness);
  auto fill = [&](int row, int from, int to, uint32_t v) {
    for (int x = std::max(from, 0); x < std::min(to, W); ++x) at(x, row) = v;
  };
  const int first = std::min(K, std::max(S - p.yOffset, 0));
  const int last = std::min(H, std::max(H - K, std::min(h + S - p.yOffset, h + 2 * S)));
  for (int i = std::max(first, 0); i < last; ++i) {
    const Span& row = list[static_cast<size_t>(i + 1)];
    const int o = i - S + p.yOffset;
    if (o < 0 || o >= h) {
      fill(i, row.start, row.end, F);
      continue;
    }
    const int a = owner[static_cast<size_t>(o)].start + S - p.xOffset;
    const int b = owner[static_cast<size_t>(o)].end + S - p.xOffset;
    fill(i, row.start, std::min(a, row.end), F);
    fill(i, std::max(a, 0), std::min(b, W), 0);
    fill(i, std::max(b, row.start), row.end, F);
  }
  return px;
}

}  // namespace Kestlib
