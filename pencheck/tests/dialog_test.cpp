// The skinned dialog base and its building blocks, offscreen.

#include <gtest/gtest.h>

#include "dui/label.h"
#include "dui/tests/qt_app.h"
#include "dui/tool_controls.h"
#include "pencheck/dialog/base_dialog.h"
#include "pencheck/dialog/dialog_parts.h"
#include "pencheck/dialog/scroll_list.h"

#include <QWidget>

namespace {

using namespace dui;
using tool_ui::BaseDialogHitTest;

TEST(BaseDialogHitTest, SizingBordersThenCaptionThenControls) {
  const QRect client(0, 0, 760, 720);
  const QMargins box(4, 4, 4, 4);
  const QMargins caption(0, 0, 0, 55);
  struct Case {
    QPoint pt;
    bool maximized;
    const char* control;
    LRESULT expected;
  };
  const std::vector<Case> cases = {
      {{0, 0}, false, "", HTTOPLEFT},          {{759, 0}, false, "", HTTOPRIGHT},
      {{300, 3}, false, "", HTTOP},            {{0, 719}, false, "", HTBOTTOMLEFT},
      {{759, 719}, false, "", HTBOTTOMRIGHT},  {{300, 719}, false, "", HTBOTTOM},
      {{3, 300}, false, "", HTLEFT},           {{759, 300}, false, "", HTRIGHT},
      {{756, 300}, false, "", HTCLIENT},       {{0, 0}, true, "LabelUI", HTCAPTION},
      {{300, 54}, false, "LabelUI", HTCAPTION}, {{300, 55}, false, "LabelUI", HTCLIENT},
      {{300, 20}, false, "HorizontalLayoutUI", HTCAPTION},
      {{300, 20}, false, "", HTCLIENT},        {{300, 20}, false, "buttonui", HTCLIENT},
      {{300, 20}, false, "OptionUI", HTCLIENT}, {{300, 20}, false, "TextUI", HTCLIENT},
      {{300, 20}, false, "EditUI", HTCLIENT},  {{300, 20}, false, "ComboUI", HTCLIENT},
      {{300, 20}, false, "ComboBoxUI", HTCLIENT}, {{300, 20}, false, "RichEditUI", HTCLIENT},
      {{300, 20}, false, "ZNetImgUI", HTCLIENT}, {{300, 20}, false, "ScrollBarUI", HTCAPTION},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseDialogHitTest(c.pt, client, box, caption, c.maximized, c.control), c.expected)
        << c.pt.x() << "," << c.pt.y() << " " << c.control;
  }
  // no size box: no border at all; a left caption band drags too
  EXPECT_EQ(BaseDialogHitTest({0, 300}, client, {}, caption, false, "LabelUI"), HTCLIENT);
  EXPECT_EQ(BaseDialogHitTest({5, 300}, client, {}, QMargins(0, 0, 10, 0), false, "LabelUI"), HTCAPTION);
}

class TestDialog : public tool_ui::ZBaseDialog {
 public:
  explicit TestDialog(int allowMaximize) { m_nAllowMaximize = allowMaximize; }
  int closedWith = -1;
};

TEST(BaseDialog, BuildsTheDefaultClientAreaAndSwallowsMaximising) {
  dui_test::App();
  for (int allow : {0, 1}) {
    TestDialog dialog(allow);
    ASSERT_TRUE(dialog.Create(nullptr, "test"));
    CPaintManagerUI& pm = dialog.GetPaintManager();
    EXPECT_EQ(pm.GetCaptionRect(), QMargins(0, 0, 0, tool_ui::kBaseCaptionHeight));
    EXPECT_EQ(pm.GetInitSize(), QSize(800, 600));
    EXPECT_EQ(pm.GetMinInfo(), QSize(800, 600));
    ASSERT_TRUE(pm.FindControl("MainWndClientTab"));
    EXPECT_EQ(pm.FindControl("btnMin")->GetPos().size(), QSize(30, 28));
    EXPECT_EQ(static_cast<CButtonUI*>(pm.FindControl("btnClose"))->GetNormalImage(), "Images/Login/btn_close.png");
    dialog.ShowWindow(true);
    dialog.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(dialog.GetHWND()->isMaximized(), allow == 1) << allow;
    // the close button ends the modal loop with IDCANCEL
    pm.SendNotify(pm.FindControl("btnClose"), DUI_MSGTYPE_CLICK);
    EXPECT_EQ(dialog.ShowModal(), tool_ui::kIdCancel);
    EXPECT_FALSE(dialog.IsWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST(DialogParts, FactoriesAndMeasurement) {
  dui_test::App();
  CPaintManagerUI pm;
  pm.AddFont("微软雅黑", 12, false, false, false);
  EXPECT_EQ(tool_ui::MeasureTextWidth(pm, "", 0), 0);
  EXPECT_GT(tool_ui::MeasureTextWidth(pm, "修复", 0), 10);
  CLabelUI* label = tool_ui::CreateLeftLabel("n", "t", 200, 24, 0xffffffff, 2);
  EXPECT_EQ(label->GetTextStyle(), 0x8024u);
  EXPECT_EQ(label->GetFixedWidth(), 200);
  delete label;
  COptionUI* option = tool_ui::CreateCheckOption("o", "", "g");
  EXPECT_EQ(option->GetFixedWidth(), 36);
  EXPECT_EQ(option->GetFixedHeight(), 20);
  EXPECT_EQ(option->GetGroup(), "g");
  EXPECT_EQ(option->GetNormalImage(), "Images/UI/check_normal.png");
  delete option;

  ZVerticalBox box;
  box.AddSpacer(12);
  ZHLine* line = box.AddHLine();
  EXPECT_EQ(line->GetBkColor(), 0xff606060u);
  EXPECT_EQ(line->GetFixedHeight(), 1);
  EXPECT_EQ(box.GetItemAt(0)->GetFixedHeight(), 12);

  tool_ui::SkinScrollBar(nullptr);
  tool_ui::ZScrollList list;
  list.EnableScrollBar(true);
  tool_ui::SkinScrollBar(list.GetVerticalScrollBar());
  EXPECT_EQ(list.GetVerticalScrollBar()->GetThumbNormalImage(),
            "file='Images/App/ScrollBar/scrollnor.png' source='0,0,15,46' corner='5,10,5,10'");
  EXPECT_EQ(list.GetVerticalScrollBar()->GetBkNormalImage(),
            "file='Images/App/ScrollBar/scroll_bk.png' source='0,0,15,10' corner='2,2,2,2'");
  EXPECT_FALSE(list.GetVerticalScrollBar()->ShowsButtons());
}

TEST(DialogParts, TextHookPassesEveryControlButEditsThroughTheTable) {
  SetTextHook([](CControlUI* c, const QString& text) {
    return c->GetClass() == "EditUI" ? text : tool_ui::TranslateControlText(c, text) + "*";
  });
  CLabelUI label;
  label.SetText("修复");
  EXPECT_EQ(label.GetText(), "修复*");
  struct Edit : CLabelUI {
    QString GetClass() const override { return "EditUI"; }
  } edit;
  edit.SetText("typed");
  EXPECT_EQ(edit.GetText(), "typed");
  EXPECT_EQ(tool_ui::TranslateControlText(&edit, "typed"), "typed");
  SetTextHook(nullptr);
}

TEST(ScrollList, RowsScrollByWheelTrackAndThumb) {
  dui_test::App();
  tool_ui::ZScrollList list;
  list.EnableScrollBar(true);
  for (int i = 0; i < 5; ++i) {
    auto* row = new ZHorizontalBox;
    row->SetFixedHeight(48);
    row->SetName(QString("row%1").arg(i));
    list.Add(row);
  }
  list.SetPos(QRect(0, 0, 300, 100));
  EXPECT_EQ(list.GetScrollRange(), 140);
  EXPECT_EQ(list.FindControlByName("row1")->GetPos(), QRect(0, 48, 300, 48));  // full width under the bar
  EXPECT_TRUE(list.OnScrollWheel(-120));
  EXPECT_EQ(list.GetScrollPos(), 48);
  EXPECT_EQ(list.FindControlByName("row1")->GetPos().top(), 0);
  EXPECT_TRUE(list.OnScrollWheel(-360));
  EXPECT_EQ(list.GetScrollPos(), 140);  // clamped
  tool_ui::CScrollBarUI* bar = list.GetVerticalScrollBar();
  EXPECT_EQ(list.FindControlAt(QPoint(295, 50)), bar);
  // a click above the thumb pages up
  bar->DoEvent({UIEventType::ButtonDown, QPoint(290, 5)});
  bar->DoEvent({UIEventType::ButtonUp, QPoint(290, 5)});
  EXPECT_EQ(list.GetScrollPos(), 40);
  // the thumb follows the pointer
  const QRect thumb = bar->ThumbRect();
  bar->DoEvent({UIEventType::ButtonDown, thumb.center()});
  bar->DoEvent({UIEventType::MouseMove, thumb.center() + QPoint(0, 100)});
  bar->DoEvent({UIEventType::ButtonUp, thumb.center() + QPoint(0, 100)});
  EXPECT_EQ(list.GetScrollPos(), 140);
  // rows that fit: no bar, no scrolling
  list.RemoveAll();
  list.SetPos(QRect(0, 0, 300, 100));
  EXPECT_EQ(list.GetScrollRange(), 0);
  EXPECT_FALSE(list.OnScrollWheel(-120));
  EXPECT_NE(list.FindControlAt(QPoint(295, 50)), bar);
}

}  // namespace
