// The shadow's pixel function as tables, and the shadow window following its owner.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "dui/shadow_window.h"
#include "dui/tests/qt_app.h"

namespace Kestlib {
namespace {

auto Rect = [](int, int) { return true; };

uint32_t At(const std::vector<uint32_t>& px, int W, int H, int x, int row) {
  return px[static_cast<size_t>(H - 1 - row) * static_cast<size_t>(W) + static_cast<size_t>(x)];
}

TEST(ShadowPixels, PremultipliedColour) {
  struct Row {
    uint32_t colorref, alpha, expected;
  };
  for (Row r : std::vector<Row>{{0x000000, 150, 0x96000000},
                                {0x0000ff, 255, 0xffff0000},  // red in the low byte
                                {0xff8040, 128, 0x80204080},
                                {0xffffff, 0, 0}}) {
    EXPECT_EQ(PremultipliedColor(r.colorref, r.alpha), r.expected) << std::hex << r.colorref;
  }
}

TEST(ShadowPixels, SizeZeroWithoutOffsetShowsNothing) {
  ShadowParams p{150, 5, 0, 0, 0, 0};
  std::vector<uint32_t> px = MakeShadow(p, 48, 32, Rect);
  ASSERT_EQ(px.size(), 48u * 32u);
  EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint32_t v) { return v == 0; }));
}

TEST(ShadowPixels, KernelHasSolidCentreOnlyWhenSizeExceedsSharpness) {
  // size 0, sharpness 2: K 2, no solid centre; d 0 → darkness, d 1 → 2/3, d 2 → 1/3
  ShadowParams soft{90, 2, 0, 0, 0, 0};
  std::vector<uint32_t> k = ShadowKernel(soft);
  ASSERT_EQ(k.size(), 25u);
  EXPECT_EQ(k[12] >> 24, 90u);
  EXPECT_EQ(k[13] >> 24, 60u);
  EXPECT_EQ(k[14] >> 24, 30u);
  EXPECT_EQ(k[0] >> 24, 0u);  // corner: d = 2.83 > K
  // size 4, sharpness 1: K 4, solid centre of radius 3
  ShadowParams hard{200, 1, 4, 0, 0, 0};
  k = ShadowKernel(hard);
  const int n = 9;
  EXPECT_EQ(k[4 * n + 4] >> 24, 200u);
  EXPECT_EQ(k[4 * n + 6] >> 24, 200u);        // d 2 < 3
  EXPECT_EQ(k[4 * n + 7] >> 24, 200u);        // d 3: 1 - 0/2 → 200
  EXPECT_EQ(k[4 * n + 8] >> 24, 100u);        // d 4: 1 - 1/2
  EXPECT_EQ(k[0] >> 24, 0u);
}

TEST(ShadowPixels, OffsetShadowFramesTheOwnerAndLeavesItClear) {
  // size 4, sharpness 0: no erosion, kernel solid to radius 4; offset (2, 2)
  ShadowParams p{120, 0, 4, 2, 2, 0};
  const int w = 20, h = 10, W = 28, H = 18;
  std::vector<uint32_t> px = MakeShadow(p, w, h, Rect);
  ASSERT_EQ(px.size(), static_cast<size_t>(W * H));
  const uint32_t F = PremultipliedColor(0, 120);
  // the owner sits at (4 - 2, 4 - 2) in the shadow's frame: its area is clear
  for (int row = 2; row < 12; ++row) {
    for (int x = 2; x < 22; ++x) EXPECT_EQ(At(px, W, H, x, row), 0u) << x << "," << row;
  }
  // beyond the owner's right and bottom edges, inside the shadow's own span: full darkness
  EXPECT_EQ(At(px, W, H, 23, 8), F);
  EXPECT_EQ(At(px, W, H, 10, 13), F);
  // rows outside the bitmap's filled range stay empty at the far corners
  EXPECT_EQ(At(px, W, H, 0, 0) >> 24, 0u);
}

TEST(ShadowPixels, NonRectangularOwnerShapeIsFollowed) {
  // owner rows 0-1 are cut to [4, 16); rows 2-9 are full
  auto shape = [](int x, int y) { return y >= 2 || (x >= 4 && x < 16); };
  std::vector<Span> spans = OwnerSpans(20, 10, shape);
  EXPECT_EQ(spans[0].start, 4);
  EXPECT_EQ(spans[0].end, 16);
  EXPECT_EQ(spans[5].start, 0);
  EXPECT_EQ(spans[5].end, 20);
  auto none = [](int, int y) { return y != 3; };
  EXPECT_EQ(OwnerSpans(20, 10, none)[3].start, 20);
  EXPECT_EQ(OwnerSpans(20, 10, none)[3].end, 0);

  ShadowParams p{255, 0, 3, 0, 0, 0};
  const int W = 26, H = 16;
  std::vector<uint32_t> px = MakeShadow(p, 20, 10, shape);
  // the cut corner of the owner (shadow x 3..6, row 3) is not covered by the owner: shadow shows
  EXPECT_EQ(At(px, W, H, 4, 3) >> 24, 255u);
  // inside the owner's shape: clear
  EXPECT_EQ(At(px, W, H, 10, 3), 0u);
  EXPECT_EQ(At(px, W, H, 4, 6), 0u);
}

TEST(ShadowWindow, FollowsItsOwnerAndHidesWhenMinimised) {
  dui_test::App();
  CShadowWindow::Initialize();
  EXPECT_FALSE(CShadowWindow::Initialize());  // once per process
  QWidget owner(nullptr, Qt::FramelessWindowHint);
  owner.resize(100, 60);
  owner.move(200, 150);
  CShadowWindow shadow(150, 5, 0, 5, 5, 0);
  shadow.m_nSize = 10;
  shadow.m_nxOffset = 0;
  shadow.m_nyOffset = 0;
  shadow.Create(&owner);
  ASSERT_NE(shadow.GetShadowWindow(), nullptr);
  EXPECT_FALSE(shadow.GetShadowWindow()->isVisible());
  owner.show();
  QApplication::processEvents();
  EXPECT_TRUE(shadow.GetShadowWindow()->isVisible());
  EXPECT_EQ(shadow.CurrentImage().size(), QSize(120, 80));
  EXPECT_EQ(shadow.GetShadowWindow()->geometry(), QRect(190, 140, 120, 80));
  owner.move(300, 150);
  QApplication::processEvents();
  EXPECT_EQ(shadow.GetShadowWindow()->pos(), QPoint(290, 140));
  owner.showMinimized();
  QApplication::processEvents();
  EXPECT_FALSE(shadow.GetShadowWindow()->isVisible());
  // with an image: stretched over owner + 2 × size
  owner.showNormal();
  QApplication::processEvents();
  shadow.m_pImage = std::make_unique<QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
  shadow.m_pImage->fill(qRgba(0, 0, 255, 255));
  shadow.Update(&owner);
  EXPECT_EQ(shadow.CurrentImage().pixelColor(60, 40), QColor(0, 0, 255));
}

}  // namespace
}  // namespace Kestlib
