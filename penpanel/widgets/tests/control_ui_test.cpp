#include "penpanel/widgets/control_ui.h"

#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/tests/widget_test_util.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QTest>

#include <set>

namespace penpanel {
namespace {

using penpanel_test::Fixture;
using penpanel_test::Px;
using penpanel_test::Render;

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using ControlUI = penpanel_test::WidgetTest;

std::unique_ptr<QImage> Solid(QColor c) { return std::make_unique<QImage>(Fixture(4, 4, c)); }

// One look per colour: the probe tells which slot painted.
void GiveLooks(ZControlUI& w) {
  w.SetNormalImage(Solid(QColor(1, 0, 0)));
  w.SetHotImage(Solid(QColor(2, 0, 0)));
  w.SetSelectedImage(Solid(QColor(3, 0, 0)));
  w.SetSelectedHotImage(Solid(QColor(4, 0, 0)));
  w.SetCheckedImage(Solid(QColor(5, 0, 0)));
  w.SetCheckedHotImage(Solid(QColor(6, 0, 0)));
}

int LookAt(ZControlUI& w) { return qRed(Px(Render(w), 10, 10)); }

TEST_F(ControlUI, LookTable) {
  struct Case {
    int state;
    bool selected, checked;
    bool dropChecked, dropSelectedHot;
    int want;
  } cases[] = {
      {0, false, false, false, false, 1},  {1, false, false, false, false, 2}, {0, true, false, false, false, 3},
      {1, true, false, false, false, 4},   {0, false, true, false, false, 5},  {1, false, true, false, false, 6},
      {0, true, true, false, false, 3},    {1, false, true, true, false, 2},   {1, true, false, false, true, 3},
      {2, false, false, false, false, 1},
  };
  for (const Case& c : cases) {
    ZControlUI w;
    w.resize(20, 20);
    GiveLooks(w);
    if (c.dropChecked) {
      w.SetCheckedImage(nullptr);
      w.SetCheckedHotImage(nullptr);
    }
    if (c.dropSelectedHot) w.SetSelectedHotImage(nullptr);
    w.state = c.state;
    w.selected = c.selected;
    w.checked = c.checked;
    EXPECT_EQ(LookAt(w), c.want) << "state " << c.state << " selected " << c.selected << " checked " << c.checked;
  }
}

TEST_F(ControlUI, FillsAndBackgroundImages) {
  ZControlUI w;
  w.resize(20, 20);
  w.bkColor = QColor(10, 20, 30);
  w.state = 1;  // hot with an invalid hot colour keeps bkColor
  EXPECT_EQ(Px(Render(w), 10, 10), QColor(10, 20, 30).rgba());
  w.hotBkColor = QColor(40, 50, 60);
  EXPECT_EQ(Px(Render(w), 10, 10), QColor(40, 50, 60).rgba());

  // A selected record that is not hot draws no background image.
  w.state = 0;
  w.selected = true;
  w.SetBkImage(Solid(Qt::blue));
  EXPECT_EQ(Px(Render(w), 10, 10), QColor(10, 20, 30).rgba());
  w.selected = false;
  EXPECT_EQ(Px(Render(w), 10, 10), QColor(Qt::blue).rgba());

  // Insets: left and top as given, right and bottom always shrink.
  ZControlUI inset;
  inset.resize(20, 20);
  inset.bkColor = Qt::red;
  inset.bkInset = {2, 3, -4, 5};
  const QImage img = Render(inset);
  EXPECT_EQ(qAlpha(Px(img, 1, 10)), 0);
  EXPECT_EQ(Px(img, 2, 10), QColor(Qt::red).rgba());
  EXPECT_EQ(Px(img, 15, 10), QColor(Qt::red).rgba());
  EXPECT_EQ(qAlpha(Px(img, 16, 10)), 0);
  EXPECT_EQ(qAlpha(Px(img, 10, 2)), 0);
  EXPECT_EQ(qAlpha(Px(img, 10, 15)), 0);
}

TEST_F(ControlUI, BorderLines) {
  ZControlUI w;
  w.resize(30, 20);
  w.borderWidth = {1, 1, 1, 1};
  w.borderColor = Qt::green;
  // Antialiased 1-px lines on the pixel grid at left + 1, right - 1, top + 1
  // and bottom - 1: they cover half of the pixels on either side.
  QImage img = Render(w);
  EXPECT_GE(qGreen(Px(img, 1, 10)), 120);
  EXPECT_GE(qGreen(Px(img, 28, 10)), 120);
  EXPECT_GE(qGreen(Px(img, 15, 1)), 120);
  EXPECT_GE(qGreen(Px(img, 15, 18)), 120);
  EXPECT_EQ(qAlpha(Px(img, 15, 10)), 0);
  EXPECT_EQ(qAlpha(Px(img, 3, 10)), 0);
  EXPECT_EQ(qRed(Px(img, 1, 10)), 0);
  w.hotBorderColor = Qt::blue;
  w.state = 1;
  EXPECT_GE(qBlue(Px(Render(w), 1, 10)), 120);
  // No colour: nothing drawn.
  w.borderColor = QColor();
  w.hotBorderColor = QColor();
  EXPECT_EQ(qAlpha(Px(Render(w), 1, 10)), 0);
}

// Bounding box of the pixels in the text colour.
QRect TextBox(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(ControlUI, TextRectangleAndElision) {
  ZControlUI w;
  w.resize(200, 40);
  w.textColor = Qt::black;
  w.textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
  w.SetText("MMMM");
  EXPECT_LT(TextBox(Render(w)).left(), 4);
  w.textPadding = {10, 0, 0, 0};
  EXPECT_GE(TextBox(Render(w)).left(), 10);

  // A text wider than the control, less than two lines high: one elided line.
  ZControlUI narrow;
  narrow.resize(60, 20);
  narrow.textColor = Qt::black;
  narrow.SetText("a very long text that cannot fit on one line");
  const QRect box = TextBox(Render(narrow));
  EXPECT_LT(box.right(), 60);
  EXPECT_LE(box.height(), 20);

  // The translation hook decides what SetText stores.
  SetTextTranslateHook([](const void*, const QString& s) { return "<" + s + ">"; });
  w.SetText("x");
  EXPECT_EQ(w.text, "<x>");
}

TEST_F(ControlUI, FontCache) {
  EXPECT_EQ(GetFont(0)->pixelSize(), 12);
  EXPECT_EQ(GetFont(20)->pixelSize(), 32);
  EXPECT_EQ(GetFont(21)->pixelSize(), 12);
  EXPECT_EQ(GetFont(21)->weight(), QFont::Bold);
  EXPECT_EQ(GetFont(2)->weight(), QFont::Normal);
  EXPECT_EQ(GetFont(42), GetFont(2));
  EXPECT_EQ(GetFont(-1), GetFont(2));
  EXPECT_EQ(GetFont(5), GetFont(5));
  EXPECT_EQ(GetFont(0)->family(), kKitFontFamily);
  // The substitution makes every cached font resolve to the same family.
  EXPECT_EQ(QFontInfo(*GetFont(2)).family(), kKitFontSubstitute);
}

TEST_F(ControlUI, HooksAndIconItems) {
  std::set<const void*> created, destroyed;
  SetPropertyCreateHook([&](sProperty_UI* r) { created.insert(r); });
  SetPropertyDestroyHook([&](const void* r) { destroyed.insert(r); });
  const void* address = nullptr;
  {
    sProperty_UI record(nullptr);
    address = &record;
    for (int i = 0; i < 3; ++i)
      record.AddIconItem(std::make_unique<sIconItem>(Solid(Qt::red), 0, 0, -1, -1, 0, 0, 0, 0), i == 1 ? "b" : "a");
    EXPECT_EQ(record.FindIconItems("a").size(), 2u);
    auto removed = record.RemoveIconItems("b");
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(record.iconItems.size(), 2u);
    ZControlUI control;  // its nine slots are freed with it (ASan checks)
    GiveLooks(control);
  }
  EXPECT_TRUE(created.count(address));
  EXPECT_TRUE(destroyed.count(address));
}

TEST_F(ControlUI, IconItemsPaintLast) {
  ZControlUI w;
  w.resize(40, 40);
  w.bkColor = Qt::white;
  w.AddIconItem(std::make_unique<sIconItem>(Solid(Qt::red), 10, 10, 19, 19, 0, 0, 0, 0), "i");
  const QImage img = Render(w);
  EXPECT_EQ(Px(img, 15, 15), QColor(Qt::red).rgba());
  EXPECT_EQ(Px(img, 25, 25), QColor(Qt::white).rgba());
}

class PressRecorder : public QWidget {
 public:
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(ControlUI, PressPassesToParentAndHoverState) {
  PressRecorder parent;
  parent.resize(100, 100);
  auto* child = new ZControlUI(&parent);
  child->setGeometry(10, 10, 50, 50);
  parent.show();
  QTest::mousePress(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(parent.presses, 1);
  EXPECT_TRUE(child->pressed);
  child->SetPassMousePress(false);
  QTest::mousePress(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(parent.presses, 1);

  EXPECT_EQ(ControlFromWidget(child), child);
  EXPECT_EQ(ControlFromWidget(&parent), nullptr);

  QCursor::setPos(child->mapToGlobal(QPoint(20, 20)));
  child->UpdateHoverState(false);
  EXPECT_EQ(child->state, 1);
  EXPECT_FALSE(child->pressed);  // entering clears it
  QCursor::setPos(parent.mapToGlobal(QPoint(90, 90)));
  child->UpdateHoverState(true);
  EXPECT_EQ(child->state, 0);

  child->setVisible(false);
  EXPECT_FALSE(child->IsVisible());
}

TEST_F(ControlUI, FloatPosMovesOwner) {
  ZControlUI w;
  w.resize(10, 10);
  w.SetFloat(true, false, false);
  w.SetFloatPos(-5, 7);
  EXPECT_TRUE(w.IsFloat());
  EXPECT_EQ(w.GetFloatPos(), QPoint(-5, 7));
  EXPECT_EQ(w.pos(), QPoint(-5, 7));
  EXPECT_TRUE(w.GetUserString("k").isNull());
  w.SetUserString("k", "v");
  EXPECT_EQ(w.GetUserString("k"), "v");
}

}  // namespace
}  // namespace penpanel
