// Layout rules of the kit's boxes, the progress bar's fill, attribute texts
// and hit-test codes, as tables.

#include <gtest/gtest.h>

#include "dui/attributes.h"
#include "dui/hit_test.h"
#include "dui/layout.h"
#include "dui/tool_controls.h"

namespace dui {
namespace {

struct Child {
  int fixed;  // along the box; 0 stretches
  int cross;  // across the box; 0 fills
  QMargins pad;
  int maxAlong = 9999;
};

struct BoxCase {
  const char* name;
  QMargins inset;
  int childPadding;
  std::vector<Child> children;
  std::vector<QRect> expected;  // in a 100 x 200 vertical box at (0, 0)
};

TEST(DuiLayout, VerticalBoxSharesItsHeight) {
  const std::vector<BoxCase> cases = {
      {"fixed then stretch", {}, 0, {{50, 0, {}}, {0, 0, {}}}, {QRect(0, 0, 100, 50), QRect(0, 50, 100, 150)}},
      {"two stretches share equally", {}, 0, {{0, 0, {}}, {0, 0, {}}}, {QRect(0, 0, 100, 100), QRect(0, 100, 100, 100)}},
      {"remainder to the last stretch", {}, 0, {{0, 0, {}}, {0, 0, {}}, {0, 0, {}}},
       {QRect(0, 0, 100, 66), QRect(0, 66, 100, 66), QRect(0, 132, 100, 68)}},
      {"inset shrinks the box", {1, 1, 1, 1}, 0, {{0, 0, {}}}, {QRect(1, 1, 98, 198)}},
      {"fixed width keeps left", {}, 0, {{20, 40, {}}, {0, 0, {}}}, {QRect(0, 0, 40, 20), QRect(0, 20, 100, 180)}},
      {"padding keeps room", {}, 0, {{20, 0, {10, 5, 0, 5}}, {0, 0, {}}},
       {QRect(10, 5, 90, 20), QRect(0, 30, 100, 170)}},
      {"child padding between", {}, 10, {{0, 0, {}}, {0, 0, {}}}, {QRect(0, 0, 100, 95), QRect(0, 105, 100, 95)}},
      {"bounded stretch gives the rest away", {}, 0, {{0, 0, {}, 30}, {0, 0, {}}},
       {QRect(0, 0, 100, 30), QRect(0, 30, 100, 170)}},
      {"overfull: stretch gets nothing", {}, 0, {{150, 0, {}}, {0, 0, {}}, {100, 0, {}}},
       {QRect(0, 0, 100, 150), QRect(0, 150, 100, 0), QRect(0, 150, 100, 100)}},
  };
  for (const auto& c : cases) {
    CVerticalLayoutUI box;
    box.SetInset(c.inset);
    box.SetChildPadding(c.childPadding);
    std::vector<CControlUI*> kids;
    for (const Child& ch : c.children) {
      auto* k = new CControlUI;
      k->SetFixedHeight(ch.fixed);
      k->SetFixedWidth(ch.cross);
      k->SetPadding(ch.pad);
      k->SetMaxHeight(ch.maxAlong);
      box.Add(k);
      kids.push_back(k);
    }
    box.SetPos(QRect(0, 0, 100, 200));
    for (size_t i = 0; i < kids.size(); ++i) {
      EXPECT_EQ(kids[i]->GetPos(), c.expected[i]) << c.name << ", child " << i;
    }
  }
}

TEST(DuiLayout, HorizontalBoxIsTheVerticalOneTurned) {
  // a row as the pages build it: space, fixed picture, space; and a 32-wide margin
  CHorizontalLayoutUI row;
  auto* left = new CControlUI;
  auto* pic = new CControlUI;
  pic->SetFixedWidth(200);
  pic->SetFixedHeight(120);
  auto* right = new CControlUI;
  row.Add(left);
  row.Add(pic);
  row.Add(right);
  row.SetPos(QRect(1, 29, 478, 120));
  EXPECT_EQ(left->GetPos(), QRect(1, 29, 139, 120));
  EXPECT_EQ(pic->GetPos(), QRect(140, 29, 200, 120));
  EXPECT_EQ(right->GetPos(), QRect(340, 29, 139, 120));
}

TEST(DuiLayout, FloatingChildrenUseTheirOwnPosition) {
  CHorizontalLayoutUI box;
  auto* flow = new CControlUI;
  auto* fromLeft = new CControlUI;
  fromLeft->SetFloat(true);
  fromLeft->SetFixedXY({5, 6});
  fromLeft->SetFixedWidth(10);
  fromLeft->SetFixedHeight(10);
  auto* fromRight = new CControlUI;
  fromRight->SetFloat(true);
  fromRight->SetFixedXY({-20, -10});
  fromRight->SetFixedWidth(20);
  fromRight->SetFixedHeight(10);
  box.Add(flow);
  box.Add(fromLeft);
  box.Add(fromRight);
  box.SetPos(QRect(100, 100, 200, 50));
  EXPECT_EQ(flow->GetPos(), QRect(100, 100, 200, 50));
  EXPECT_EQ(fromLeft->GetPos(), QRect(105, 106, 10, 10));
  EXPECT_EQ(fromRight->GetPos(), QRect(280, 140, 20, 10));
}

TEST(DuiLayout, TabShowsOnePageAndFindsHiddenOnesByName) {
  CTabLayoutUI tab;
  auto* a = new CContainerUI;
  a->SetName("a");
  auto* b = new CContainerUI;
  b->SetName("b");
  auto* inB = new CControlUI;
  inB->SetName("inB");
  b->Add(inB);
  tab.Add(a);
  tab.Add(b);
  tab.SetPos(QRect(0, 0, 100, 100));
  EXPECT_EQ(tab.GetCurSel(), 0);
  EXPECT_EQ(tab.FindControlAt({50, 50}), a);
  EXPECT_EQ(tab.FindControlByName("inB"), inB);
  ASSERT_TRUE(tab.SelectItem(1));
  EXPECT_FALSE(a->IsVisible());
  EXPECT_EQ(tab.FindControlAt({50, 50}), inB);
  EXPECT_EQ(inB->GetPos(), QRect(0, 0, 100, 100));
  EXPECT_FALSE(tab.SelectItem(2));
  EXPECT_EQ(tab.GetCurSel(), 1);
}

TEST(DuiLayout, ProgressFillFollowsValueBoundedByMaximum) {
  struct Row {
    int value;
    int width;
  };
  ZProgress bar;
  bar.SetMaxValue(100);
  bar.SetPos(QRect(10, 0, 400, 15));
  for (Row r : std::vector<Row>{{0, 0}, {50, 200}, {100, 400}, {150, 400}, {33, 132}}) {
    bar.SetValue(r.value);
    EXPECT_EQ(bar.GetForeControl()->GetPos(), QRect(10, 0, r.width, 15)) << "value " << r.value;
  }
  EXPECT_EQ(bar.GetValue(), 33);
  // the back control is the first child and fills the bar; the fore control floats
  EXPECT_EQ(bar.GetItemAt(0), bar.GetBackControl());
  EXPECT_EQ(bar.GetItemAt(1), bar.GetForeControl());
  EXPECT_EQ(bar.GetBackControl()->GetPos(), QRect(10, 0, 400, 15));
  EXPECT_EQ(bar.GetForeControl()->GetBkColor(), 0xff00ff00u);
  // a new maximum re-applies the value; relayout keeps it
  bar.SetMaxValue(66);
  EXPECT_EQ(bar.GetForeControl()->GetPos().width(), 200);
  bar.SetPos(QRect(0, 0, 132, 15));
  EXPECT_EQ(bar.GetForeControl()->GetPos().width(), 66);
  EXPECT_NE(bar.GetInterface("ZProgress"), nullptr);
  EXPECT_EQ(bar.GetClass(), "ZProgress");
}

TEST(DuiAttributes, ColoursRectsAndImages) {
  EXPECT_EQ(ParseColor("#FF434345"), 0xff434345u);
  EXPECT_EQ(ParseColor("0xff04b0c6"), 0xff04b0c6u);
  EXPECT_EQ(ParseColor("#22bcd0"), 0xff22bcd0u);
  EXPECT_FALSE(ParseColor("#zz"));
  EXPECT_FALSE(ParseColor("#123456789"));
  EXPECT_EQ(ParseRectValues("28,0,0,0"), QMargins(28, 0, 0, 0));
  EXPECT_FALSE(ParseRectValues("x"));

  ImageAttr bare = ParseImageAttr("UI/bk.png");
  EXPECT_TRUE(bare.valid);
  EXPECT_EQ(bare.file, "UI/bk.png");
  ImageAttr a = ParseImageAttr("file='UI_light/bk.png'  corner='30,13,30,13'");
  EXPECT_TRUE(a.valid);
  EXPECT_EQ(a.file, "UI_light/bk.png");
  EXPECT_EQ(a.corner, QMargins(30, 13, 30, 13));
  ImageAttr d = ParseImageAttr("file='UI/check_normal.png'  dest='0,0,24,24' source='0,0,12,12'");
  ASSERT_TRUE(d.dest);
  EXPECT_EQ(*d.dest, QRect(0, 0, 24, 24));
  ASSERT_TRUE(d.source);
  EXPECT_EQ(*d.source, QRect(0, 0, 12, 12));
  EXPECT_FALSE(ParseImageAttr("file='unterminated").valid);
  EXPECT_FALSE(ParseImageAttr("").valid);
}

TEST(DuiHitTest, CodesAndWhatAPressDoes) {
  const QSize client(480, 320);
  const QMargins noBox;
  const QMargins box(4, 4, 4, 4);
  const QMargins wholeCaption(0, 0, 0, 320);
  struct Row {
    QPoint pt;
    QMargins sizeBox;
    bool overControl;
    LRESULT code;
  };
  const std::vector<Row> rows = {
      {{100, 100}, noBox, false, HTCAPTION},  {{100, 100}, noBox, true, HTCLIENT},
      {{0, 0}, noBox, false, HTCAPTION},      {{0, 0}, box, false, HTTOPLEFT},
      {{479, 319}, box, false, HTBOTTOMRIGHT}, {{479, 100}, box, false, HTRIGHT},
      {{2, 100}, box, true, HTLEFT},          {{100, 318}, box, false, HTBOTTOM},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DefaultHitTest(r.pt, client, r.sizeBox, wholeCaption, r.overControl), r.code)
        << r.pt.x() << "," << r.pt.y();
  }
  // a caption 28 high: below it is client
  EXPECT_EQ(DefaultHitTest({100, 100}, client, noBox, QMargins(0, 0, 0, 28), false), HTCLIENT);
  EXPECT_EQ(DefaultHitTest({100, 10}, client, noBox, QMargins(0, 0, 0, 28), false), HTCAPTION);

  EXPECT_EQ(MapHitTest(HTCAPTION).action, PressAction::Move);
  EXPECT_EQ(MapHitTest(HTCLIENT).action, PressAction::Client);
  EXPECT_EQ(MapHitTest(HTBOTTOMLEFT).edges, Qt::BottomEdge | Qt::LeftEdge);
  EXPECT_EQ(MapHitTest(HTTOP).edges, Qt::TopEdge);
  EXPECT_EQ(MapHitTest(HTNOWHERE).action, PressAction::None);
}

}  // namespace
}  // namespace dui
