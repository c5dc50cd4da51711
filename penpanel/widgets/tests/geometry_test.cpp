/*
 * Checks the toolkit's integer geometry, its grid painting and its widget-tree helpers against
 * worked figures. The three suite names are aliases of one fixture class, so each test starts with
 * kit services of its own. Rectangles are compared as QRects built from two inclusive corner
 * points, while painting is judged by reading pixels back from an image.
 */
#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/paint_helpers.h"

#include "penpanel/widgets/tests/widget_test_util.h"

#include <QLabel>
#include <QVBoxLayout>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using Geometry = penpanel_test::WidgetTest;
using PaintHelpers = penpanel_test::WidgetTest;
using WidgetTree = penpanel_test::WidgetTest;

TEST_F(Geometry, DistancesAndAngles) {
  EXPECT_EQ(IntSqrt(0), 0);
  EXPECT_EQ(IntSqrt(1), 1);
  // The root is rounded up, not to the nearest: 3.16 becomes 4. IntDistance(0, 0, 3, 1) below
  // gives the same 4, since 9 + 1 is 10.
  EXPECT_EQ(IntSqrt(10), 4);
  EXPECT_EQ(IntDistance(0, 0, 3, 1), 4);
  EXPECT_EQ(IntDistance(0, 0, 3, 4), 5);
  // Angles grow from the positive x axis towards positive y, which is downwards on screen, and
  // negative y gives 270 rather than -90. PointOnCircle below turns the same way: 90 degrees adds
  // the radius to y.
  struct {
    int x, y, want;
  } angles[] = {{10, 0, 0}, {0, 10, 90}, {-10, 0, 180}, {0, -10, 270}, {0, 0, 270},
                // π is the single-precision constant, so atan(1) truncates to 44.
                {10, 10, 44}, {-10, 10, 136}, {-10, -10, 224}, {10, -10, 316}};
  for (const auto& a : angles) EXPECT_EQ(AngleOfPoints(a.x, a.y, 0, 0), a.want) << a.x << "," << a.y;
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(PointOnCircle(100, 100, 50, 90), QPoint(100, 150));
}

TEST_F(Geometry, RectanglesAndHitTests) {
  // Neighbours share their edge: the boundaries are 0, 4, 7 and 10, so the spare pixel widens the
  // first column. A count of 0 still yields one piece, the whole rectangle.
  const auto cols = SplitRectColumns(0, 0, 10, 5, 3);
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0], QRect(QPoint(0, 0), QPoint(4, 5)));
  EXPECT_EQ(cols[1], QRect(QPoint(4, 0), QPoint(7, 5)));
  EXPECT_EQ(cols[2], QRect(QPoint(7, 0), QPoint(10, 5)));
  const auto one = SplitRectColumns(0, 0, 10, 5, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], QRect(QPoint(0, 0), QPoint(10, 5)));
  EXPECT_EQ(SplitRectRows(0, 0, 5, 10, 3)[1], QRect(QPoint(0, 4), QPoint(5, 7)));

  // The expected codes are 1 top, 3 right, 5 bottom, 7 left, 8 for no edge and -1 for outside. At
  // (2, 2) both top and left are within 5 px, and top wins.
  struct {
    int x, y, want;
  } border[] = {{50, 3, 1}, {50, 48, 5}, {2, 25, 7}, {98, 25, 3}, {50, 25, 8}, {2, 2, 1}, {0, 0, 8}, {150, 25, -1}};
  for (const auto& b : border) EXPECT_EQ(HitTestRectBorder(0, 0, 100, 50, b.x, b.y, 5), b.want) << b.x << "," << b.y;
  EXPECT_EQ(HitTestRectHandle(0, 0, 100, 50, 1, 1, 3), 0);
  EXPECT_EQ(HitTestRectHandle(0, 0, 100, 50, 50, 49, 3), 5);
  EXPECT_EQ(HitTestRectHandle(0, 0, 100, 50, 30, 20, 3), 8);
  EXPECT_TRUE(PtInRect(0, 0, 10, 10, 9, 9));
  // The right edge is exclusive: x 9 is inside a 0 to 10 rectangle, x 10 is not.
  EXPECT_FALSE(PtInRect(0, 0, 10, 10, 10, 9));
  // The corners (10, 10) and (20, 20) are scaled, x by 0.5 and y by 2.
  EXPECT_EQ(MapRectByRatio(0, 0, 10, 10, 20, 20, 0.5, 2.0), QRect(QPoint(5, 20), QPoint(10, 40)));
  EXPECT_EQ(MakeRectAround(10, 10, 2, 3), QRect(QPoint(8, 7), QPoint(12, 13)));
}

TEST_F(Geometry, TiltRotate) {
  QPoint p(10, 0);
  TiltRotatePoint(0, 0, p, 90, 0, 0);
  EXPECT_EQ(p, QPoint(0, -10));
  std::vector<QPoint> out;
  // Here the first angle tilts about the x axis instead of turning in the plane as above: x stays,
  // and y 10 shrinks to 10 * cos 60 = 5, with 1 px allowed for rounding.
  TransformPoints(0, 0, {{10, 0}, {0, 10}}, 60, 0, 0, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], QPoint(10, 0));
  EXPECT_EQ(out[1].x(), 0);
  EXPECT_NEAR(out[1].y(), 5, 1);
}

TEST_F(PaintHelpers, GridLinesAndFramePen) {
  QImage image(12, 12, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    DrawGrid(&p, 0, 0, 10, 10, 3, 1, qRgb(255, 0, 0));
    EXPECT_EQ(p.pen().color(), QColor(255, 0, 0));  // the frame's pen stays set
  }
  for (int y : {0, 4, 7}) EXPECT_EQ(image.pixelColor(5, y), QColor(Qt::red)) << y;
  for (int y : {2, 5, 8}) EXPECT_EQ(image.pixelColor(5, y), QColor(Qt::white)) << y;
  EXPECT_EQ(image.pixelColor(5, 9), QColor(Qt::red));  // the outline's bottom (b - 1)
  QImage none(4, 4, QImage::Format_ARGB32);
  none.fill(Qt::white);
  {
    QPainter p(&none);
    // A row count of 0 must draw nothing at all, not even the outline.
    DrawGrid(&p, 0, 0, 4, 4, 0, 3, qRgb(255, 0, 0));
  }
  EXPECT_EQ(none.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(WidgetTree, FindAndDelete) {
  QWidget top;
  top.setObjectName("Top");
  auto* layout = new QVBoxLayout(&top);
  auto* inner = new QWidget;
  // The layout is already installed on top, so adding inner makes it top's child. That puts the
  // label two levels down, where only the recursive searches reach it.
  layout->addWidget(inner);
  auto* label = new QLabel(inner);
  label->setObjectName("deep");
  EXPECT_EQ(FindChildWidget(&top, "deep", true), label);
  EXPECT_EQ(FindChildWidget(&top, "deep", false), nullptr);
  EXPECT_TRUE(IsChildObject(label, &top, true));
  EXPECT_FALSE(IsChildObject(label, &top, false));
  // The label pointer must not be used after this call, so the check searches by name.
  DeleteChildWidgets(inner);
  EXPECT_EQ(FindChildWidget(&top, "deep", true), nullptr);
  EXPECT_EQ(FormatByteSize(512), "512B");
  EXPECT_EQ(FormatByteSize(2048), "2.00K");
  EXPECT_EQ(FormatByteSize(3 * 1048576), "3.00M");
}

}  // namespace
}  // namespace penpanel
