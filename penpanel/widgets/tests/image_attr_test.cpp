/*
 * Checks how an image attribute string becomes a file name and up to three sets of edges, and how
 * those edges then place, crop and slice a picture. The parsing table comes first, then the
 * rectangle arithmetic, then real drawing and loading. Edge conventions differ between the
 * functions, so the expected corners are written out as inclusive points.
 */
#include "penpanel/widgets/image_attr.h"

#include "penpanel/widgets/tests/widget_test_util.h"

#include "tests/support/temp_dir.h"

#include <QIcon>

namespace penpanel {
namespace {

using penpanel_test::Fixture;
using penpanel_test::Px;

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using ImageAttr = penpanel_test::WidgetTest;

struct AttrCase {
  const char* attr;
  const char* file;
  Edges dest, source, corner;
};

// Spaces are dropped, even within a bare path. Edges given with fewer than four numbers, letters
// or no closing quote come out as zeros, and a fifth number is ignored. With an empty file name
// the whole string, less its spaces, comes back as the name, yet dest is still read.
TEST_F(ImageAttr, GrammarTable) {
  const AttrCase cases[] = {
      {"dest='0,0,24,24'", "dest='0,0,24,24'", {0, 0, 24, 24}, {}, {}},
      {"file='a.png' dest='-56,22,-20,42'", "a.png", {-56, 22, -20, 42}, {}, {}},
      {"file='b.png', dest='0,0,33,33', corner='6,6,6,6'", "b.png", {0, 0, 33, 33}, {}, {6, 6, 6, 6}},
      {"file='c.png' dest='-18,10,-2, 26'", "c.png", {-18, 10, -2, 26}, {}, {}},
      {"skin/x y.png", "skin/xy.png", {}, {}, {}},
      {"file='' dest='1,0,-1,0'", "file=''dest='1,0,-1,0'", {1, 0, -1, 0}, {}, {}},
      {"file='d.png' corner='20,5,5'", "d.png", {}, {}, {}},
      {"file='e.png' source='1,2,3,4' corner='20,5,5,5'", "e.png", {}, {1, 2, 3, 4}, {20, 5, 5, 5}},
      {"file='f.png' dest='1,2,3,4", "f.png", {}, {}, {}},
      {"file='g.png' dest='a,b,c,d'", "g.png", {}, {}, {}},
      {"file='h.png' dest='1,2,3,4,5'", "h.png", {1, 2, 3, 4}, {}, {}},
  };
  for (const AttrCase& c : cases) {
    // Starting from 9s shows that the parser resets the edges an attribute leaves out; with zeros,
    // an untouched output would pass unnoticed.
    Edges dest{9, 9, 9, 9}, source{9, 9, 9, 9}, corner{9, 9, 9, 9};
    EXPECT_EQ(ParseImageAttr(c.attr, &dest, &source, &corner), c.file) << c.attr;
    EXPECT_EQ(dest, c.dest) << c.attr;
    EXPECT_EQ(source, c.source) << c.attr;
    EXPECT_EQ(corner, c.corner) << c.attr;
  }
  // Null outputs are allowed, for callers who want only the file name.
  EXPECT_EQ(ParseImageAttr("file='z.png'", nullptr, nullptr, nullptr), "z.png");
}

TEST_F(ImageAttr, SlotPlacementFigures) {
  const QRect paint(0, 0, 100, 40);
  EXPECT_EQ(CalcImageDestRect(paint, {0, 0, 24, 24}), QRect(QPoint(0, 0), QPoint(23, 23)));
  // Negative edges count back from the paint rectangle's right(), which is 99 here: left is 99 -
  // 56 = 43. The right edge loses one more pixel, 99 - 20 - 1 = 78, just as the positive bottom 42
  // becomes 41.
  EXPECT_EQ(CalcImageDestRect(paint, {-56, 22, -20, 42}), QRect(QPoint(43, 22), QPoint(78, 41)));
  // A right or bottom of 0 stands for the far side, again less one: 98 and 38. Only when all four
  // are 0 is the paint rectangle returned unshrunk.
  EXPECT_EQ(CalcImageDestRect(paint, {10, 0, 0, 0}), QRect(QPoint(10, 0), QPoint(98, 38)));
  EXPECT_EQ(CalcImageDestRect(paint, {}), paint);
}

TEST_F(ImageAttr, IconItemPlacement) {
  const QRect paint(QPoint(0, 0), QPoint(299, 99));
  // Here -1 stands for the far side, and given edges are inclusive, so 49 stays 49 with no pixel
  // taken off.
  EXPECT_EQ(CalcIconItemRect(paint, 0, 0, -1, -1), paint);
  EXPECT_EQ(CalcIconItemRect(paint, 10, 10, 49, 49), QRect(QPoint(10, 10), QPoint(49, 49)));
  EXPECT_EQ(CalcIconItemRect(paint, 272, 0, 299, 27), QRect(QPoint(272, 0), QPoint(299, 27)));
}

TEST_F(ImageAttr, NinePatchPiecesAndCornersUntouched) {
  // Pieces run row by row: 0 is the top left, 4 the stretched centre, 8 the bottom right. With 6
  // px corners the centre spans 6 to 93 and 6 to 33.
  const auto r = CalcNinePatchRects(QRect(QPoint(0, 0), QPoint(99, 39)), {6, 6, 6, 6});
  EXPECT_EQ(r[0], QRect(QPoint(0, 0), QPoint(5, 5)));
  EXPECT_EQ(r[4], QRect(QPoint(6, 6), QPoint(93, 33)));
  EXPECT_EQ(r[8], QRect(QPoint(94, 34), QPoint(99, 39)));

  // A 20x20 picture: green centre, red 6x6 corners, drawn into 100x40.
  const QImage pic = Fixture(20, 20, Qt::green, Qt::red, 6);
  QImage out(100, 40, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  {
    QPainter p(&out);
    DrawNinePatch(&p, QRect(0, 0, 100, 40), pic, {6, 6, 6, 6});
  }
  for (QPoint at : {QPoint(0, 0), QPoint(5, 5), QPoint(94, 0), QPoint(99, 39), QPoint(0, 34)})
    EXPECT_EQ(Px(out, at.x(), at.y()), QColor(Qt::red).rgba()) << at.x() << "," << at.y();
  // (50, 0) lies on the top edge between the corners, where the picture is green, so red there
  // would mean a corner had been stretched.
  for (QPoint at : {QPoint(6, 6), QPoint(50, 20), QPoint(93, 33), QPoint(50, 0)})
    EXPECT_EQ(Px(out, at.x(), at.y()), QColor(Qt::green).rgba()) << at.x() << "," << at.y();

  // A target smaller than two corners still draws the corners at their size.
  QImage small(8, 8, QImage::Format_ARGB32);
  small.fill(Qt::transparent);
  {
    QPainter p(&small);
    DrawNinePatch(&p, QRect(0, 0, 8, 8), pic, {6, 6, 6, 6});
  }
  EXPECT_EQ(Px(small, 0, 0), QColor(Qt::red).rgba());
}

TEST_F(ImageAttr, LoadByAttrCropsAndMissingFileGivesNullImage) {
  testing_support::TempDir tmp;
  const QString path = QString::fromStdString((tmp.path() / "p.png").string());
  QImage pic = Fixture(10, 10, Qt::blue);
  pic.setPixelColor(2, 3, Qt::red);
  ASSERT_TRUE(pic.save(path));
  Edges source;
  auto cropped = LoadImageByAttr("file='" + path + "' source='2,3,5,7'", nullptr, &source, nullptr);
  ASSERT_TRUE(cropped);
  // Source edges are inclusive: 5 - 2 + 1 = 4 wide and 7 - 3 + 1 = 5 high. The red pixel at (2, 3)
  // lands at the crop's origin.
  EXPECT_EQ(cropped->size(), QSize(4, 5));
  EXPECT_EQ(cropped->pixelColor(0, 0), QColor(Qt::red));
  auto missing = LoadImageByAttr("file='/nonexistent/none.png'", nullptr, nullptr, nullptr);
  // A failed load gives a pointer to a null image, not a null pointer, so callers have to test
  // isNull().
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->isNull());

  sIconItem item(QString("file='" + path + "' source='2,3,5,7'"), 1, 1, 4, 4, 0, 0, 0, 0);
  ASSERT_TRUE(item.image);
  EXPECT_EQ(item.image->size(), QSize(4, 5));
  // An item holds either a picture or an icon: setting the icon drops the loaded image.
  item.SetIcon(std::make_unique<QIcon>(QPixmap::fromImage(pic)), 0, 0, -1, -1, 0, 0, 0, 0);
  EXPECT_FALSE(item.image);
  EXPECT_TRUE(item.icon);
}

}  // namespace
}  // namespace penpanel
