/*
 * Checks the geometry that boxes and lists give their children: sharing of free length, margins,
 * floating, scrolling and hit tests, along with list selection. The usual pattern is to fill a
 * container, resize it, call UpdateLayout and read the positions back. The expected numbers follow
 * from the children's minimum sizes or row heights and the container's own size. Scrolling is
 * driven through the bar, the box's scroll position or wheel events sent straight to the widget.
 */
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/qt_boxes.h"
#include "penpanel/widgets/scroll_bar_ui.h"

#include "penpanel/widgets/tests/widget_test_util.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace penpanel {
namespace {

// The initialiser runs before main, so the environment is registered before any test starts.
// GoogleTest takes ownership of the object; do not delete it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using Box = penpanel_test::WidgetTest;
using List = penpanel_test::WidgetTest;

// Layout input for a test: a minimum of 0 along the box makes the child take a share of the free
// length, and 0 across it lets the child fill the width or height.
ZControlUI* Child(int minW, int minH) {
  auto* c = new ZControlUI;
  c->setMinimumSize(minW, minH);
  return c;
}

// QRect built from two corners includes both, so a 200 px wide child runs from 0 to 199.
QRect Inclusive(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); }

// Sends one wheel event and requires that it is accepted. A negative delta scrolls down. Events
// start out accepted, so the flag is cleared first; otherwise the check could pass with nobody
// handling the wheel.
void Wheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  e.setAccepted(false);
  QApplication::sendEvent(w, &e);
  EXPECT_TRUE(e.isAccepted());
}

TEST_F(Box, FreeLengthSharing) {
  ZVBoxUI box;
  box.Add(Child(0, 100));
  box.Add(Child(0, 0));
  box.Add(Child(0, 0));
  box.resize(200, 300);
  box.UpdateLayout();  // hidden widgets get no resize event
  // 300 px less the fixed 100 leaves 200, split evenly between the two children without a minimum.
  EXPECT_EQ(box.GetItem(1)->geometry(), Inclusive(0, 100, 199, 199));
  EXPECT_EQ(box.GetItem(2)->geometry(), Inclusive(0, 200, 199, 299));

  ZVBoxUI four;
  four.Add(Child(0, 100));
  for (int i = 0; i < 3; ++i) four.Add(Child(0, 0));
  four.resize(200, 302);
  four.UpdateLayout();  // hidden widgets get no resize event
  // 302 - 100 = 202 px for three children is 67 each with 1 left over, and the first of them gets
  // that pixel.
  EXPECT_EQ(four.GetItem(1)->height(), 68);
  EXPECT_EQ(four.GetItem(2)->height(), 67);
  EXPECT_EQ(four.GetItem(3)->height(), 67);
  // Content height counts the minimum sizes only, not the free length handed out.
  EXPECT_EQ(four.GetContentHeight(), 100);
}

TEST_F(Box, VerticalScrolling) {
  ZVBoxUI box;
  for (int i = 0; i < 5; ++i) box.Add(Child(0, 100));
  box.SetVScrollEnable(true, false);
  box.resize(200, 300);
  box.UpdateLayout();  // the bar shows at the first layout, the client narrows at the next
  EXPECT_FALSE(box.vScrollBar->isHidden());
  // Five children of 100 px in a 300 px view leave 200 px to scroll.
  EXPECT_EQ(box.vScrollBar->GetRange(), 200);
  // The bar takes 20 px from the client although it is only 10 px wide, x 189 to 198.
  EXPECT_EQ(box.GetClient()->width(), 180);
  EXPECT_EQ(box.vScrollBar->geometry(), Inclusive(189, 0, 198, 299));

  // Scrolled to 150: children 1-4 in view, child 0 off the page.
  QSignalSpy spy(box.vScrollBar, &ZScrollBarUI::ValueChanged);
  box.SetVScrollPos(150);
  EXPECT_EQ(spy.count(), 1);
  // Off the page (Qt keeps the minimum size of the empty rectangle).
  EXPECT_EQ(box.GetItem(0)->pos(), QPoint(kOffPage, kOffPage));
  // Child 1 starts at 100 in the content, so at scroll position 150 it lands on -50; child 4
  // starts at 400 and lands on 250.
  EXPECT_EQ(box.GetItem(1)->y(), -50);
  EXPECT_EQ(box.GetItem(4)->y(), 250);

  // Wheel: down at the end and up at 0 change nothing but are accepted.
  box.SetVScrollPos(200);
  Wheel(&box, -120);
  EXPECT_EQ(box.GetVScrollPos(), 200);
  Wheel(&box, 120);
  // One notch moves the box by 30 px.
  EXPECT_EQ(box.GetVScrollPos(), 170);

  // Shrinking the content clamps the value without a signal.
  spy.clear();
  // Hiding two children leaves 300 px of content in a 300 px view, so the range drops to 0 and the
  // value must follow from 170.
  box.GetItem(4)->setVisible(false);
  box.GetItem(3)->setVisible(false);
  box.UpdateLayout();
  EXPECT_EQ(box.vScrollBar->GetValue(), 0);
  box.GetItem(3)->setVisible(true);
  box.UpdateLayout();
  EXPECT_EQ(box.vScrollBar->GetRange(), 100);
  EXPECT_EQ(spy.count(), 0);

  int pos = -1;
  // Child 2 has two visible 100 px children before it. A hidden child has no position, so the call
  // returns false for child 4.
  EXPECT_TRUE(box.GetChildPos(box.GetItem(2), pos));
  EXPECT_EQ(pos, 200);
  EXPECT_FALSE(box.GetChildPos(box.GetItem(4), pos));
}

TEST_F(Box, OverlayDisabledAndKeepSpace) {
  ZVBoxUI overlay;
  for (int i = 0; i < 5; ++i) overlay.Add(Child(0, 100));
  overlay.SetVScrollEnable(true, true);
  overlay.resize(200, 300);
  overlay.UpdateLayout();
  EXPECT_FALSE(overlay.vScrollBar->isHidden());
  // With overlay on, the bar is drawn over the client, which keeps the full 200 px.
  EXPECT_EQ(overlay.GetClient()->width(), 200);

  ZVBoxUI cut;
  for (int i = 0; i < 5; ++i) cut.Add(Child(0, 100));
  cut.resize(200, 300);
  cut.UpdateLayout();
  EXPECT_TRUE(cut.vScrollBar->isHidden());
  EXPECT_EQ(cut.GetClient()->width(), 200);
  EXPECT_EQ(cut.GetItem(2)->geometry(), Inclusive(0, 200, 199, 299));

  ZVBoxUI keep;
  keep.Add(Child(0, 10));
  // The 20 px stay reserved even though the content fits and the bar is hidden, so the client
  // width does not jump when a bar appears.
  keep.vScrollBar->keepSpace = true;
  keep.resize(200, 300);
  keep.UpdateLayout();
  EXPECT_TRUE(keep.vScrollBar->isHidden());
  EXPECT_EQ(keep.GetClient()->width(), 180);
}

TEST_F(Box, MarginsAndFloating) {
  ZVBoxUI v;
  auto* fixed = Child(100, 30);
  fixed->margin.left = 20;
  auto* free = Child(0, 30);
  free->margin = {10, 0, 10, 0};
  v.Add(fixed);
  v.Add(free);
  auto* floating = Child(50, 20);
  floating->SetFloat(true, false, false);
  // A negative x offset counts from the right edge: 399 - 10 - 50 puts the 50 px wide child at
  // 339. The positive y offset counts from the top.
  floating->floatPos[0] = -10;
  floating->floatPos[1] = 5;
  v.Add(floating);
  v.resize(400, 300);
  v.UpdateLayout();  // hidden widgets get no resize event
  // Asked for x 20-99; Qt keeps a widget at least its minimum size.
  EXPECT_EQ(fixed->geometry(), Inclusive(20, 0, 119, 29));
  EXPECT_EQ(free->geometry(), Inclusive(10, 30, 389, 59));
  EXPECT_EQ(floating->geometry(), Inclusive(339, 5, 388, 24));
  // Only the two 30 px rows count; the floating child adds nothing.
  EXPECT_EQ(v.GetContentHeight(), 60);

  ZHBoxUI h;
  auto* bottom = Child(30, 20);
  bottom->margin.bottom = 5;
  auto* plain = Child(30, 20);
  auto* tall = Child(30, 0);
  tall->margin = {0, 4, 0, 6};
  h.Add(bottom);
  h.Add(plain);
  h.Add(tall);
  h.resize(200, 40);
  h.UpdateLayout();  // hidden widgets get no resize event
  // A bottom margin alone pushes the child to the bottom: 40 - 5 - 20 = 15. Without margins it
  // stays at the top, and with no minimum height it stretches between its margins, here 4 to 33.
  EXPECT_EQ(bottom->geometry(), Inclusive(0, 15, 29, 34));
  EXPECT_EQ(plain->geometry(), Inclusive(30, 0, 59, 19));
  EXPECT_EQ(tall->geometry(), Inclusive(60, 4, 89, 33));
  EXPECT_EQ(h.GetContentWidth(), 90);
  // A horizontal box leaves the wheel to its parent.
  QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(&h, &e);
  EXPECT_FALSE(e.isAccepted());
}

TEST_F(Box, LazyRelayoutAtNextPaint) {
  ZVBoxUI v;
  auto* a = Child(0, 50);
  v.Add(a);
  v.Add(Child(0, 50));
  v.resize(100, 200);
  v.UpdateLayout();  // hidden widgets get no resize event
  v.show();
  // Lets the show and first paint finish, so that the later move can only come from the hide.
  QCoreApplication::processEvents();
  a->setMinimumHeight(80);
  a->setVisible(false);  // a hide marks the box dirty
  // The hidden child keeps index 0, and its neighbour stays where it was until the paint.
  EXPECT_EQ(v.GetItem(1)->y(), 50);
  v.repaint();
  EXPECT_EQ(v.GetItem(1)->y(), 0);
}

TEST_F(Box, QtLinesAndSpaces) {
  ZVBox layout;
  layout.AddHLine(qRgb(255, 0, 0), 3, 4, 0);
  auto* line = qobject_cast<ZControlUI*>(layout.itemAt(0)->layout()->itemAt(1)->widget());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->minimumHeight(), 1);
  EXPECT_EQ(line->bkColor, QColor(255, 0, 0));
  ZHBox row;
  row.fixedSize = 24;
  QWidget w;
  row.AddWidget(&w);
  EXPECT_EQ(w.minimumHeight(), 24);
  // The widget lives on the stack, so it is taken out of the layout before either goes away.
  row.removeWidget(&w);

  ZVBoxUI v;
  ZControlUI* space = v.AddSpace(12);
  EXPECT_EQ(space->minimumHeight(), 12);
  EXPECT_TRUE(space->testAttribute(Qt::WA_TransparentForMouseEvents));
  ZControlUI* sep = v.AddLine(qRgb(1, 2, 3), 5, 6, 2);
  EXPECT_EQ(sep->margin, (Edges{5, 0, 6, 0}));
  v.Add(nullptr);
  // Adding null is ignored, which leaves the space and the line; an index past the end gives null.
  EXPECT_EQ(v.GetCount(), 2);
  EXPECT_EQ(v.GetItem(5), nullptr);
}

TEST_F(List, ProvisionalClientOnePixelShort) {
  ZListUI list;
  for (int i = 0; i < 4; ++i) list.AddItem(new ZControlUI, 25, true);
  list.resize(100, 100);
  list.UpdateLayout();
  EXPECT_FALSE(list.GetVScrollBar()->isHidden());
  // Four rows of 25 px exactly fill 100 px, yet the bar appears with a range of 1, because the
  // client is measured one pixel short.
  EXPECT_EQ(list.GetVScrollBar()->GetRange(), 1);

  ZListUI bordered;
  bordered.borderWidth = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) bordered.AddItem(new ZControlUI, 25, true);
  // Sizing the list to its own content height must leave no bar, borders included.
  bordered.resize(100, bordered.GetContentHeight());
  bordered.UpdateLayout();
  EXPECT_TRUE(bordered.GetVScrollBar()->isHidden());
}

TEST_F(List, OnlyRowsInViewArePlaced) {
  ZListUI list;
  std::vector<QWidget*> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back(new ZControlUI);
    list.AddItem(rows.back(), 30, true);
  }
  list.resize(120, 101);  // a 100-px client beside the bar
  list.UpdateLayout();
  list.GetVScrollBar()->SetValue(45, true);
  EXPECT_TRUE(rows[0]->isHidden());
  // At 45 row 1 starts at 30 - 45 = -15 and row 4 at 75, while row 5 would start at 105, below the
  // view.
  EXPECT_EQ(rows[1]->geometry(), Inclusive(0, -15, 99, 14));
  EXPECT_EQ(rows[4]->y(), 75);
  EXPECT_FALSE(rows[4]->isHidden());
  for (int i = 5; i < 10; ++i) EXPECT_TRUE(rows[i]->isHidden()) << i;
  EXPECT_EQ(rows[1]->parentWidget(), list.GetListClient());
  // Rows get the client as parent when they first come into view, so one never scrolled to still
  // has none.
  EXPECT_EQ(rows[9]->parentWidget(), nullptr);

  Wheel(&list, -120);
  // From 45 one notch lands on 60, the top of row 2, rather than 30 px further on.
  EXPECT_EQ(list.GetVScrollBar()->GetValue(), 60);
  list.show();
  // Row 0 kept its old place under the point but is out of view.
  EXPECT_EQ(list.HitTest(list.mapToGlobal(QPoint(10, 5))), 2);
  EXPECT_EQ(list.HitTest(list.mapToGlobal(QPoint(10, 35))), 3);
  list.SetPadding(0, 20, 0, 0);
  EXPECT_EQ(list.HitTest(list.mapToGlobal(QPoint(10, 200))), -1);
  // Ten rows of 30 px and the 20 px top padding.
  EXPECT_EQ(list.GetContentHeight(), 320);
}

TEST_F(List, SelectionAndOptions) {
  ZListUI list;
  auto* a = CreateOption("a", "A", Qt::black, 2, 0, 0, "list-group");
  auto* b = CreateOption("b", "B", Qt::black, 2, 0, 0, "list-group");
  list.AddItem(a, 30, true);
  list.AddItem(b, 30, true);
  list.AddItem(new ZControlUI, 30, false);
  // A null item is ignored, so the count stays at three.
  list.AddItem(nullptr, 30, true);
  EXPECT_EQ(list.GetItemCount(), 3);
  QSignalSpy spy(b, &ZOptionUI::SelectChanged);
  EXPECT_TRUE(list.SetCurSel(0, false));
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(list.SetCurSel(1, true));
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(spy.count(), 1);
  // Row 2 was added as not selectable and row 7 does not exist; both calls fail and leave the
  // selection on row 1.
  EXPECT_FALSE(list.SetCurSel(2, true));
  EXPECT_FALSE(list.SetCurSel(7, true));
  EXPECT_EQ(list.GetCurSel(), 1);
  list.Remove(a);
  EXPECT_EQ(list.IndexOf(b), 0);

  // A list whose content fits still takes the wheel.
  ZListUI fits;
  fits.AddItem(new ZControlUI, 10, true);
  fits.resize(100, 100);
  fits.UpdateLayout();
  Wheel(&fits, -120);
  EXPECT_EQ(fits.GetVScrollBar()->GetValue(), 0);
}

}  // namespace
}  // namespace penpanel
