/*
 * Checks the ring of sectors, the image view and the scrolling data views, mostly through
 * positions and pixels worked out by hand. Ring tests add sectors and then query or paint them.
 * View tests size a widget, load or reload its content and read back the rectangles, cells and
 * scroll bar that result. Timer steps and wheel events are delivered directly, so no test waits
 * for real time.
 */
#include "penpanel/widgets/data_views.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/ring_painter.h"
#include "penpanel/widgets/tree_ctrl.h"

#include "penpanel/widgets/tests/widget_test_util.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace penpanel {
namespace {

using penpanel_test::Fixture;
using penpanel_test::Px;
using penpanel_test::Render;

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using Ring = penpanel_test::WidgetTest;
using ImgView = penpanel_test::WidgetTest;
using DataViews = penpanel_test::WidgetTest;

// The yellow given here is the rim colour that PassesAndRims looks for.
ZRingArc Arc(int start, int span, const char* name) { return ZRingArc(start, span, Qt::yellow, name); }

TEST_F(Ring, HitTestsAtTheBandEdges) {
  // Centre (100, 100), outer radius 80 and thickness 30 make a band from 50 to 80, both ends
  // included.
  ZRingPainter ring(100, 100, 80, 30);
  ring.AddArc(Arc(0, 90, "a"));
  ring.AddArc(Arc(90, 90, "b"));
  ring.AddArc(Arc(180, 170, "c"));
  ring.AddArc(Arc(350, 40, "d"));
  // Straight right of the centre at distance r and r - t; one pixel further misses.
  EXPECT_NE(ring.ArcFromPoint(180, 100), nullptr);
  EXPECT_NE(ring.ArcFromPoint(150, 100), nullptr);
  EXPECT_EQ(ring.ArcFromPoint(181, 100), nullptr);
  EXPECT_EQ(ring.ArcFromPoint(149, 100), nullptr);
  EXPECT_FALSE(ring.HitTestRing(100, 100));
  // 90 degrees is above the centre; the shared edge goes to the earlier sector.
  EXPECT_EQ(ring.ArcFromPoint(100, 30)->name, "a");
  // 180 degrees is shared by "b" and "c", and as at 90 the sector added first wins.
  EXPECT_EQ(ring.ArcFromPoint(30, 100)->name, "b");
  EXPECT_EQ(ring.ArcFromPoint(100, 170)->name, "c");
  // Start 350 span 40 is hit at 355 and 20 degrees (behind "a" at 20).
  ZRingPainter wrap(100, 100, 80, 30);
  // The sector runs to 350 + 40 = 390, that is past 0 to 30 degrees. It is alone in this ring
  // because "a" would win at 20.
  wrap.AddArc(Arc(350, 40, "d"));
  EXPECT_EQ(wrap.ArcFromPoint(100 + 65, 100 + 6)->name, "d");   // about 355
  EXPECT_EQ(wrap.ArcFromPoint(100 + 61, 100 - 22)->name, "d");  // about 20
  // 270 degrees at distance 70 lies within the band, but no sector covers it.
  EXPECT_EQ(wrap.ArcFromPoint(100, 170), nullptr);
}

TEST_F(Ring, RotateFindAndBounds) {
  ZRingPainter ring;
  ring.AddArc(Arc(10, 10, "x"));
  ring.AddArc(Arc(100, 10, "y"));
  ring.AddArc(Arc(350, 10, "z"));
  // Starts are kept within one turn: 10 - 30 = -20 becomes 340. Further down, 350 + 30 = 380
  // becomes 20.
  ring.Rotate(-30);
  EXPECT_EQ(ring.FindArc("x")->start, 340);
  EXPECT_EQ(ring.FindArc("y")->start, 70);
  ring.Rotate(30);
  EXPECT_EQ(ring.FindArc("z")->start, 350);
  ring.Rotate(30);
  EXPECT_EQ(ring.FindArc("z")->start, 20);
  EXPECT_EQ(ring.GetArc(-1), nullptr);
  EXPECT_EQ(ring.GetArc(3), nullptr);
  EXPECT_EQ(ring.FindArc("none"), nullptr);
  EXPECT_EQ(ring.GetArcCount(), 3);
}

TEST_F(Ring, PassesAndRims) {
  ZRingPainter ring(100, 100, 80, 30);
  ring.ringColor = Qt::darkGray;
  ring.borderColor = Qt::black;
  ZRingArc a = Arc(0, 90, "a");
  a.bkColor = Qt::blue;
  a.hotBkColor = Qt::red;
  a.selected = true;  // normal state: pass 0 blue, pass 2 red
  ring.AddArc(a);
  ZRingArc b = Arc(180, 90, "b");
  b.bkColor = Qt::blue;
  ring.AddArc(b);
  QImage image(200, 200, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    ring.PaintRing(&p);
  }
  // Sector "a" (upper right) ends red with a yellow rim; "b" (lower left) blue.
  const QPoint aMid(100 + 42, 100 - 42), aRim(100 + 53, 100 - 53);
  EXPECT_EQ(image.pixelColor(aMid), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(aRim), QColor(Qt::yellow));
  EXPECT_EQ(image.pixelColor(100 - 42, 100 + 42), QColor(Qt::blue));
  // The hole is left unpainted, so the white fill shows through at the centre.
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
  // Without sectors: only the ring body and the border.
  ZRingPainter bare(100, 100, 80, 30);
  bare.ringColor = Qt::darkGray;
  image.fill(Qt::white);
  {
    QPainter p(&image);
    bare.PaintRing(&p);
  }
  EXPECT_EQ(image.pixelColor(100 + 65, 100), QColor(Qt::darkGray));
}

TEST_F(ImgView, FitNaturalStretchAndBorder) {
  ZImgView view;
  view.resize(200, 200);
  view.fillColor = Qt::white;
  view.SetImage(std::make_unique<QImage>(Fixture(100, 50, Qt::red)));
  // Fitting is the default mode. The scale is the smaller of 200 / 100 and 200 / 50, so the
  // picture becomes 200 x 100 and is centred with 50 px above and below.
  EXPECT_EQ(view.ImageRect(), QRect(0, 50, 200, 100));
  QImage img = Render(view);
  EXPECT_EQ(Px(img, 100, 50), QColor(Qt::red).rgba());
  EXPECT_EQ(Px(img, 100, 49), QColor(Qt::white).rgba());
  view.mode = ZImgView::kNatural;
  EXPECT_EQ(view.ImageRect(), QRect(50, 75, 100, 50));
  view.mode = ZImgView::kStretch;
  // (5, 5) lies outside both rectangles checked before, so red there proves the picture now fills
  // the view.
  EXPECT_EQ(Px(Render(view), 5, 5), QColor(Qt::red).rgba());

  ZImgView empty;
  empty.resize(50, 50);
  empty.fillColor = Qt::white;
  empty.borderWidth = {1, 1, 1, 1};
  empty.borderColor = Qt::black;
  empty.bkColor = Qt::red;  // the record's fill is not painted
  img = Render(empty);
  EXPECT_EQ(Px(img, 25, 25), QColor(Qt::white).rgba());
  // Only an upper bound, which leaves room for a border line blended with the white beside it.
  EXPECT_LT(qRed(Px(img, 1, 25)), 200);
}

TEST_F(ImgView, AnimationCycles) {
  ZImgView view;
  auto frames = std::make_unique<std::vector<std::unique_ptr<QImage>>>();
  frames->push_back(std::make_unique<QImage>(Fixture(4, 4, Qt::red)));
  frames->push_back(std::make_unique<QImage>(Fixture(4, 4, Qt::green)));
  view.SetFrames(std::move(frames));
  view.repeatCount = 1;
  view.StartAnimation();
  EXPECT_EQ(view.GetCurrentFrame()->pixelColor(0, 0), QColor(Qt::red));
  // Calling the handler directly moves one frame on without waiting for a timer. With two frames
  // and a repeat count of 1, the second call ends the run and returns to frame 0.
  view.OnTimer();
  EXPECT_EQ(view.GetCurrentFrame()->pixelColor(0, 0), QColor(Qt::green));
  view.OnTimer();  // one cycle done: stops
  EXPECT_EQ(view.GetCurrentFrame()->pixelColor(0, 0), QColor(Qt::red));
  view.StopAnimation();
  ZImgView none;
  // Without frames, starting and ticking must be harmless, and the current frame is null.
  none.StartAnimation();
  none.OnTimer();
  EXPECT_EQ(none.GetCurrentFrame(), nullptr);
}

// A source of 1000 rows of 20 px that counts the cells it is asked for. It keeps no pointer to the
// cells it hands out.
class Rows : public ZListViewDataSource {
 public:
  int made = 0;
  int RowCount() override { return 1000; }
  int RowHeight(int) override { return 20; }
  int HeaderHeight() override { return 0; }
  ZListCell* CellForRow(int row) override {
    ++made;
    auto* cell = new ZListCell;
    cell->id = 5000 + row;
    return cell;
  }
  QWidget* HeaderWidget() override { return nullptr; }
};

TEST_F(DataViews, ListViewMakesOnlyRowsInView) {
  // Declared before the view so that it is destroyed after it, since the view holds a pointer to
  // its source.
  Rows rows;
  ZListView view(nullptr, &rows);
  view.resize(120, 100);
  view.Reload(true);
  // A height of 100 shows 100 / 20 = 5 rows, so only those cells are made out of 1000.
  EXPECT_EQ(rows.made, 5);
  // The view is never shown, so isVisible() would be false either way; isHidden() tells whether
  // the bar itself was hidden.
  EXPECT_FALSE(view.GetVScrollBar()->isHidden());
  EXPECT_EQ(view.GetVScrollBar()->maximum(), 20000 - 100);
  view.GetVScrollBar()->setValue(30);
  ZListCell* cell = view.FindCellByRow(1);
  ASSERT_NE(cell, nullptr);
  // Row 1 starts at 20 and the view is scrolled by 30, hence -10. Row 0 ends at 20, wholly out of
  // view, so it has no cell any more.
  EXPECT_EQ(cell->y(), -10);
  EXPECT_EQ(view.FindCellById(5002)->row, 2);
  EXPECT_EQ(view.FindCellByRow(0), nullptr);
}

// One notch is 120 in Qt's angle delta, and a negative value scrolls down. sendEvent returns after
// the view has handled the event, so the bar can be read at once.
void Wheel(QWidget* view, int dy) {
  QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(view, &e);
}

// One wheel notch moves a shown bar 15 px within its range; a hidden bar stays.
TEST_F(DataViews, WheelScrollsOnlyAShownBar) {
  Rows rows;
  ZListView view(nullptr, &rows);
  view.resize(120, 100);
  view.Reload(true);
  QScrollBar* bar = view.GetVScrollBar();
  Wheel(&view, -120);
  EXPECT_EQ(bar->value(), 15);
  Wheel(&view, 120);
  Wheel(&view, 120);
  EXPECT_EQ(bar->value(), 0);
  // Only 5 px are left, so a 15 px step has to stop at the maximum.
  bar->setValue(bar->maximum() - 5);
  Wheel(&view, -120);
  EXPECT_EQ(bar->value(), bar->maximum());

  ZFlowView flow;  // no cells: no bar
  flow.resize(120, 100);
  flow.Reload();
  // The range gives the bar room to move, so a value still at 0 shows that the wheel was ignored
  // because the bar is hidden.
  flow.GetVScrollBar()->setRange(0, 100);
  Wheel(&flow, -120);
  EXPECT_TRUE(flow.GetVScrollBar()->isHidden());
  EXPECT_EQ(flow.GetVScrollBar()->value(), 0);
}

class Cells : public ZFlowViewDataSource {
 public:
  int CellCount() override { return 100; }
  QSize CellSize() override { return {0, 48}; }
  QWidget* CellAt(int) override { return new QWidget; }
};

TEST_F(DataViews, FlowAndTree) {
  Cells cells;
  ZFlowView flow;
  flow.SetDataSource(&cells);
  flow.resize(120, 100);
  flow.Reload();
  // 30-px cells (a width of 0 counts as 30), three to a row in a 100-px client.
  const auto children = flow.GetClient()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(children.isEmpty());
  EXPECT_EQ(children[1]->pos(), QPoint(32, 0));
  // 100 cells at three to a row need 34 rows of 48 px, far more than the 100 px of height.
  EXPECT_FALSE(flow.GetVScrollBar()->isHidden());

  ZTreeView tree;
  ZTreeViewItem* root = tree.AddItem("root");
  root->AddChild("child");
  tree.resize(200, 200);
  tree.Reload();
  const auto labels = tree.GetClient()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->x(), 23);
  EXPECT_EQ(tree.FindItem(root->children[0]->id), root->children[0].get());
  // Saved first, because root must not be read once DeleteItem has removed it.
  const qint64 rootId = root->id;
  tree.DeleteItem(root);
  EXPECT_EQ(tree.FindItem(rootId), nullptr);
}

TEST_F(DataViews, TreeCtrlSelection) {
  ZTreeCtrl tree;
  tree.resize(200, 200);
  ZTreeItem* a = tree.AddItem("a");
  ZTreeItem* b = tree.AddItem("b");
  tree.AddChild(a, "a1");
  b->selectable = false;
  tree.show();
  QSignalSpy changed(&tree, &ZTreeCtrl::CurrentItemChanged);
  // Rows are 30 px high: "a" covers 0 to 30, its child "a1" 30 to 60 and "b" 60 to 90. So y 45
  // hits "a1" and y 75 hits "b".
  ASSERT_NE(tree.ItemAt(QPoint(50, 45)), nullptr);
  EXPECT_EQ(tree.ItemAt(QPoint(50, 45))->text, "a1");
  QTest::mouseClick(&tree, Qt::LeftButton, Qt::NoModifier, QPoint(50, 45));  // row "a1"
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(tree.GetCurrentItem()->text, "a1");
  QTest::mouseClick(&tree, Qt::LeftButton, Qt::NoModifier, QPoint(50, 75));  // "b" is not selectable
  // The spy's count is cumulative, so still 1 means the second click sent no signal.
  EXPECT_EQ(changed.count(), 1);
  // An item's total includes its children: 30 for "a" plus 30 for "a1".
  EXPECT_EQ(a->TotalHeight(), 60);
  a->SetRowHeight(5);
  EXPECT_EQ(a->RowHeight(), 30);
  // "a1" is still the current item, so its row shows the selection colour, probed to the right of
  // its text.
  EXPECT_EQ(Px(Render(tree), 150, 45), QColor(113, 195, 35).rgba());
}

}  // namespace
}  // namespace penpanel
