#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"

#include "penpanel/widgets/tests/widget_test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace penpanel {
namespace {

using penpanel_test::Px;
using penpanel_test::Render;

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using Button = penpanel_test::WidgetTest;
using Option = penpanel_test::WidgetTest;
using KitServices = penpanel_test::WidgetTest;
using Edit = penpanel_test::WidgetTest;
using Slider = penpanel_test::WidgetTest;
using ScrollBar = penpanel_test::WidgetTest;
using Progress = penpanel_test::WidgetTest;

// A move with the left button held, as the platform delivers it.
void Drag(QWidget* w, QPoint pos) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class Recorder : public QWidget {
 public:
  int presses = 0, moves = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

TEST_F(Button, ClickOnPressAndDoubleClick) {
  Recorder parent;
  parent.resize(200, 100);
  ZButton* b = CreateButton("OK", "OK", qRgb(0, 0, 0), 2, 80, 30);
  b->setParent(&parent);
  parent.show();
  QSignalSpy clicked(b, &ZButton::Clicked);
  QSignalSpy doubled(b, &ZButton::DoubleClicked);
  QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicked.count(), 1);  // before the release
  QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).value<ZButton*>(), b);
  QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicked.count(), 2);
  // Press, release, double click: the double click clicks a second time.
  clicked.clear();
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), b->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(b, &dbl);
  EXPECT_EQ(clicked.count(), 2);
  EXPECT_EQ(doubled.count(), 1);
  EXPECT_EQ(parent.presses, 0);  // presses stay with the button
  Drag(b, QPoint(10, 10));
  EXPECT_EQ(parent.moves, 1);  // moves reach the parent
  EXPECT_EQ(b->minimumSize(), QSize(80, 30));
  EXPECT_EQ(b->objectName(), "OK");
}

TEST_F(Button, ClickOnReleaseEvenOutside) {
  QWidget parent;
  parent.resize(200, 100);
  auto* b = new ZButton(&parent);
  b->setGeometry(0, 0, 50, 20);
  b->clickOnRelease = true;
  parent.show();
  QSignalSpy clicked(b, &ZButton::Clicked);
  QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicked.count(), 0);
  QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
  EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Button, HoverLooksAndFactories) {
  ZButton* b = CreateImageButton("img", nullptr, 40, 20);
  b->bkColor = QColor(10, 10, 10);
  b->hotBkColor = QColor(200, 10, 10);
  b->resize(40, 20);
  EXPECT_EQ(Px(Render(*b), 20, 10), QColor(10, 10, 10).rgba());
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(b, &enter);
  EXPECT_EQ(b->state, 1);
  EXPECT_EQ(Px(Render(*b), 20, 10), QColor(200, 10, 10).rgba());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(b, &leave);
  EXPECT_EQ(b->state, 0);
  delete b;

  ZLabelUI* free = CreateLabel("l", "text", qRgba(1, 2, 3, 0), 3, 0, -5);
  EXPECT_EQ(free->minimumSize(), QSize(0, 0));
  EXPECT_EQ(free->textColor, QColor(1, 2, 3));  // alpha ignored
  EXPECT_EQ(free->GetClassName(), "ZLabelUI");
  delete free;
}

TEST_F(Option, RadioGroupAcrossParents) {
  QWidget p1, p2;
  ZOptionUI* a = CreateOption("a", "A", Qt::black, 2, 60, 20, "radio");
  ZOptionUI* b = CreateOption("b", "B", Qt::black, 2, 60, 20, "radio");
  a->setParent(&p1);
  b->setParent(&p2);
  p1.show();
  p2.show();
  QSignalSpy aSel(a, &ZOptionUI::SelectChanged), bSel(b, &ZOptionUI::SelectChanged);
  QSignalSpy aClick(a, &ZButton::Clicked);
  QTest::mouseClick(a, Qt::LeftButton);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(aSel.count(), 1);
  QTest::mouseClick(a, Qt::LeftButton);  // a selected member stays selected
  EXPECT_TRUE(a->IsSelected());
  EXPECT_EQ(aSel.count(), 1);
  EXPECT_EQ(aClick.count(), 2);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(a->IsSelected());
  EXPECT_EQ(aSel.count(), 1);  // the cleared member emits nothing
  EXPECT_EQ(bSel.count(), 1);
  a->SetSelected(true, false);  // silent, still clears the others
  EXPECT_FALSE(b->IsSelected());
  EXPECT_EQ(aSel.count(), 1);
  a->SetSelected(true, true);  // unchanged: no signal
  EXPECT_EQ(aSel.count(), 1);
  EXPECT_EQ(GetOptionGroup("radio").size(), 2);

  // A destroyed selected member leaves the group usable.
  delete a;
  EXPECT_EQ(GetOptionGroup("radio").size(), 1);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(FindOptionGroup("never"), nullptr);
  SelectOptionByName(&p2, "nobody", true, true);
  SelectOptionByName(nullptr, "b", false, true);
  SelectOptionByName(&p2, "b", false, true);
  EXPECT_FALSE(b->IsSelected());
}

TEST_F(Option, CheckBoxToggles) {
  ZOptionUI* c = CreateOption("c", "C", Qt::black, 2, 60, 20, "");
  c->show();
  QSignalSpy sel(c, &ZOptionUI::SelectChanged);
  QTest::mouseClick(c, Qt::LeftButton);
  QTest::mouseClick(c, Qt::LeftButton);
  EXPECT_EQ(sel.count(), 2);
  EXPECT_FALSE(c->IsSelected());
  c->SetGroupName("later");
  c->SetGroupName("");
  EXPECT_TRUE(GetOptionGroup("later").isEmpty());
  delete c;
}

// Each application's kit state is its own: a fresh group table knows no group
// and numbers its names from one; fresh defaults have their own fonts and the
// light skin's thumb colour whatever the installed ones hold.
TEST_F(KitServices, EachApplicationStartsWithItsOwnGroupsFontsAndDefaults) {
  std::unique_ptr<ZOptionUI> kept(CreateOption("kept", "K", Qt::black, 2, 60, 20, "kit"));
  ZOptionGroups groups;
  EXPECT_TRUE(groups.Groups().isEmpty());
  EXPECT_EQ(groups.NewGroupName("Group:Items_"), "Group:Items_1");
  EXPECT_EQ(groups.NewGroupName("Group:Items_"), "Group:Items_2");

  DefaultScrollThumbColor() = QColor(68, 68, 72);
  ZControlDefaults defaults;
  EXPECT_EQ(defaults.ScrollThumbColor(), QColor(210, 213, 218));
  EXPECT_NE(defaults.Font(2), GetFont(2));
  EXPECT_EQ(defaults.Font(42), defaults.Font(2));
  EXPECT_EQ(defaults.Font(21)->pixelSize(), 12);
}

// A control deleted after the application's services went (at the process's
// end) leaves its group and reports its record to no one, without aborting.
TEST_F(KitServices, AControlOutlivingTheServicesGoesQuietly) {
  auto* late = CreateOption("late", "L", Qt::black, 2, 60, 20, "late");
  InstallOptionGroups(nullptr);
  InstallSkinLookup(nullptr);
  delete late;
}

TEST_F(Edit, HintNeverBecomesText) {
  QWidget top;
  auto* other = new QLineEdit(&top);
  ZEditUI* e = CreateEdit("name", qRgb(10, 10, 10), 2, 200, 36);
  e->setParent(&top);
  e->move(0, 40);
  e->SetBkColor(Qt::white);
  QSignalSpy changed(e, &ZEditUI::TextChanged);
  e->SetHintText("请输入名称", QColor(150, 150, 150));
  top.resize(300, 100);
  top.show();
  e->repaint();
  EXPECT_EQ(e->GetEditor()->placeholderText(), "请输入名称");
  EXPECT_EQ(e->GetText(), "");
  EXPECT_EQ(changed.count(), 0);  // the hint is no change of the text
  // Typing the hint itself is the user's text.
  e->GetEditor()->setFocus();
  QTest::keyClicks(e->GetEditor(), "abc");
  EXPECT_EQ(e->GetText(), "abc");
  ASSERT_EQ(changed.count(), 3);
  EXPECT_EQ(changed.last().at(1).toString(), "abc");
  e->SetText("请输入名称", true);
  EXPECT_EQ(e->GetText(), "请输入名称");
  other->setFocus();
  EXPECT_EQ(e->GetEditor()->palette().color(QPalette::PlaceholderText), QColor(150, 150, 150));
  EXPECT_EQ(e->GetEditor()->geometry(), QRect(15, 6, 170, 24));
}

TEST_F(Edit, MaxLengthAndQuietSetText) {
  ZEditUI* e = CreateEdit("e", qRgb(0, 0, 0), 2, 200, 30);
  e->SetMaxLength(5);
  e->SetHintText("a hint longer than five", QColor());
  EXPECT_EQ(e->GetHintText(), "a hint longer than five");
  QSignalSpy changed(e, &ZEditUI::TextChanged);
  e->GetEditor()->insert("0123456789");  // a paste
  EXPECT_EQ(e->GetEditor()->text(), "01234");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(1).toString(), "01234");
  e->SetText("abcdefgh", false);
  EXPECT_EQ(e->GetEditor()->text(), "abcde");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(e->GetEditor()->styleSheet(),
            "QLineEdit {border-width : 0; border-style:outset; background-color: rgba(0,0,0,255)}");
  // Insets change at the next resize.
  e->SetTextPadding(1, 1, 1, 1);
  EXPECT_EQ(e->GetEditor()->x(), 0);
  e->resize(100, 30);
  e->show();
  EXPECT_EQ(e->GetEditor()->geometry(), QRect(1, 1, 198, 28));
  delete e;
}

TEST_F(Edit, RichEditPlainText) {
  ZRichEditUI* r = CreateRichEdit("r", Qt::blue, 2, 200, 100);
  QSignalSpy changed(r, &ZRichEditUI::TextChanged);
  r->SetText("line one\nline two");
  EXPECT_EQ(r->GetText(), "line one\nline two");
  EXPECT_GE(changed.count(), 1);
  EXPECT_FALSE(r->GetEditor()->acceptRichText());
  EXPECT_EQ(GetTextEditPlainText(r->GetEditor()), "line one\nline two");
  EXPECT_EQ(r->GetEditor()->objectName(), "r");
  delete r;
}

TEST_F(Slider, DragClickAndRelease) {
  ZSliderUI s(1, true);
  s.resize(101, 20);
  s.thumbColor = qRgb(0, 0, 255);
  s.trackColor = Qt::red;
  s.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(s.GetValue(), 0);  // -1 clamped at the first paint
  QSignalSpy spy(&s, &ZSliderUI::ValueChanged);
  // Press on the thumb (centre x -1 at value 0), drag, release.
  QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
  Drag(&s, QPoint(20, 10));
  Drag(&s, QPoint(20, 10));
  Drag(&s, QPoint(40, 10));
  QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  ASSERT_EQ(spy.count(), 3);
  EXPECT_EQ(spy.at(0).at(1).toInt(), 20);
  EXPECT_EQ(spy.at(1).at(1).toInt(), 40);
  EXPECT_EQ(spy.at(2).at(1).toInt(), 40);
  // A click on the track moves the thumb on release, one signal.
  spy.clear();
  QTest::mouseClick(&s, Qt::LeftButton, Qt::NoModifier, QPoint(80, 10));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(s.GetValue(), 79);  // 80 / 101 of the range, rounded
  // Quiet drag: only the release speaks.
  spy.clear();
  s.quietDrag = true;
  const QPoint thumb = s.CalcRects().thumb.center();
  QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, thumb);
  Drag(&s, QPoint(60, 10));
  QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(s.GetValue(), 59);
  // The filled part in the track colour, the thumb circle in its colour.
  const QImage img = Render(s);
  EXPECT_EQ(Px(img, 30, 10), QColor(Qt::red).rgba());
  EXPECT_EQ(Px(img, 59, 10), QColor(Qt::blue).rgba());
}

TEST_F(Slider, TicksAndBadRanges) {
  ZSliderUI s(1, false);
  s.resize(101, 20);
  s.trackInset = {0, 8, 0, 8};
  s.trackColor = Qt::red;
  s.bkColor = Qt::green;  // ticks beyond the filled part
  s.tickCount = 5;
  s.value = 0;
  const QImage img = Render(s);
  for (int x : {0, 21, 41, 61, 81, 100}) EXPECT_GT(qGreen(Px(img, x, 2)), 100) << x;
  EXPECT_EQ(qGreen(Px(img, 10, 2)), 255);  // the background fill, no tick
  // Zero and reversed ranges divide by nothing.
  for (auto [min, max] : {std::pair{0, 0}, std::pair{10, 5}}) {
    ZSliderUI z(2, true);
    z.resize(20, 100);
    z.minimum = min;
    z.maximum = max;
    Render(z);
    z.ValueFromPoint(QPointF(10, 50));
    z.SetValue(3, true);
  }
  ZSliderUI vertical(2, false);
  vertical.resize(20, 101);
  vertical.value = 50;
  EXPECT_EQ(vertical.CalcRects().thumb.top(), 45);  // centre 100 - 101 * 50 / 100
  EXPECT_EQ(vertical.ValueFromPoint(QPointF(10, 0)), 99);  // the track is 101 long
  EXPECT_EQ(vertical.ValueFromPoint(QPointF(10, 100)), 0);
}

TEST_F(ScrollBar, ThumbSizesAndDrag) {
  ZScrollBarUI v(ZScrollBarUI::kVertical, nullptr);
  v.resize(10, 400);
  v.SetRange(1000);
  EXPECT_EQ(v.CalcThumbRect().height(), 50);
  v.SetRange(100);
  EXPECT_EQ(v.CalcThumbRect().height(), 300);
  v.SetRange(0);
  EXPECT_TRUE(v.CalcThumbRect().isEmpty());
  v.SetRange(-5);
  EXPECT_EQ(v.GetRange(), 0);
  v.SetValue(5, true);
  EXPECT_EQ(v.GetValue(), 0);

  ZScrollBarUI h(ZScrollBarUI::kHorizontal, nullptr);
  h.resize(100, 10);
  h.SetRange(500);
  EXPECT_EQ(h.CalcThumbRect().width(), 20);

  v.SetRange(100);
  v.show();
  QSignalSpy spy(&v, &ZScrollBarUI::ValueChanged);
  QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
  Drag(&v, QPoint(5, 60));
  QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, QPoint(5, 60));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(v.GetValue(), 50);
  // A press on the track away from the thumb does nothing.
  spy.clear();
  QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, QPoint(5, 390));
  Drag(&v, QPoint(5, 395));
  EXPECT_EQ(spy.count(), 0);
  QTest::mouseRelease(&v, Qt::LeftButton);

  // No travel: a 50-px bar with a range of 50 keeps its value.
  ZScrollBarUI stuck(ZScrollBarUI::kVertical, nullptr);
  stuck.resize(10, 50);
  stuck.SetRange(50);
  stuck.show();
  QTest::mousePress(&stuck, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10));
  Drag(&stuck, QPoint(5, 40));
  EXPECT_EQ(stuck.GetValue(), 0);
  QTest::mouseRelease(&stuck, Qt::LeftButton);

  // Page drag-scrolling: dragging the content down scrolls towards the start.
  v.SetValue(50, false);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 200), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, QPointF(0, 0), QPointF(0, 250), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  v.BeginDrag(&press);
  v.DragTo(&move);
  EXPECT_LT(v.GetValue(), 50);
  v.EndDrag();
  const int kept = v.GetValue();
  v.DragTo(&move);
  EXPECT_EQ(v.GetValue(), kept);
}

TEST_F(Progress, FillsAndBadMaximum) {
  ZHProgressBar h;
  h.resize(201, 10);
  h.SetFillColor(qRgb(0, 255, 0));
  h.SetValue(5000);
  QImage img = Render(h);
  EXPECT_EQ(Px(img, 99, 5), QColor(Qt::green).rgba());
  EXPECT_EQ(qAlpha(Px(img, 100, 5)), 0);
  h.SetValue(20000);
  EXPECT_EQ(Px(Render(h), 200, 5), QColor(Qt::green).rgba());
  h.SetMax(0);
  Render(h);  // no division by zero

  ZVProgressBar v;
  v.resize(10, 100);
  v.SetFillColor(qRgb(0, 0, 255));
  v.bkColor = Qt::white;
  EXPECT_EQ(Px(Render(v), 5, 99), QColor(Qt::white).rgba());  // value 0: the record only
  v.SetValue(2500);
  img = Render(v);
  EXPECT_EQ(Px(img, 5, 99), QColor(Qt::blue).rgba());
  EXPECT_EQ(Px(img, 5, 75), QColor(Qt::blue).rgba());
  EXPECT_EQ(Px(img, 5, 74), QColor(Qt::white).rgba());
}

}  // namespace
}  // namespace penpanel
