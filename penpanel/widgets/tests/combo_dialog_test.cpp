/*
 * Drives the combo, the two dialog kinds, the menu bar and the tab control with synthetic mouse
 * and wheel events, then checks state, geometry and signal counts. Modal calls block, so each test
 * queues its click or command message with a zero timer first and lets the dialog's own event loop
 * deliver it. Drags are a press, a hand-made move event and a release, because the move needs a
 * chosen global position with the button held.
 */
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/widgets/tests/widget_test_util.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using Combo = penpanel_test::WidgetTest;
using MsgDlg = penpanel_test::WidgetTest;
using TipDlg = penpanel_test::WidgetTest;
using MenuBar = penpanel_test::WidgetTest;
using TabCtrl = penpanel_test::WidgetTest;

// A whole click, press and release at the same point, so no button is left held for the next step.
void PressAt(QWidget* target, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mousePress(target, button, Qt::NoModifier, local);
  QTest::mouseRelease(target, button, Qt::NoModifier, local);
}

// A shown 400 by 300 window with one combo of three 30 px entries. The window is the combo's
// parent and deletes it, so the pointers are valid only while the fixture lives.
struct ComboFixture {
  QWidget main;
  ZCombUI* combo;
  std::vector<ZOptionUI*> entries;

  explicit ComboFixture(int comboY) {
    main.resize(400, 300);
    combo = new ZCombUI(main, &main);
    combo->setGeometry(20, comboY, 150, 30);
    combo->GetList()->dropMaxHeight = 200;
    for (int i = 0; i < 3; ++i) {
      entries.push_back(CreateOption(QString("e%1").arg(i), QString("选项%1").arg(i), Qt::black, 2, 0, 0, "combo-e"));
      // The middle entry is added as not selectable, for the rejected pick.
      combo->AddItem(entries.back(), 30, i != 1);
    }
    main.show();
    QCoreApplication::processEvents();
  }
};

TEST_F(Combo, OpenPickAndClose) {
  ComboFixture f(20);
  QSignalSpy expand(f.combo, &ZCombUI::ExpandStatuChanged);
  QSignalSpy picked(f.combo, &ZCombUI::ItemSelected);
  PressAt(f.combo, QPoint(10, 10));
  ASSERT_TRUE(f.combo->IsDropDownVisible());
  EXPECT_TRUE(f.combo->checked);
  ZListUI* list = f.combo->GetList();
  EXPECT_EQ(list->parentWidget(), &f.main);
  // The list starts at the combo's lower edge, 20 + 30 = 50, and three 30 px rows make 90, under
  // the 200 px limit.
  EXPECT_EQ(list->geometry(), QRect(20, 50, 150, 90));  // exactly its content high
  EXPECT_EQ(expand.count(), 1);

  // A pick selects, copies the text, leaves the list open.
  QTest::mousePress(f.entries[2], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_EQ(picked.count(), 1);
  // The signal's second argument is the index of the picked entry.
  EXPECT_EQ(picked.at(0).at(1).toInt(), 2);
  EXPECT_EQ(f.combo->text, "选项2");
  EXPECT_TRUE(f.combo->IsDropDownVisible());
  // An unselectable entry: nothing changes, the press is consumed all the same.
  QTest::mousePress(f.entries[1], Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(picked.count(), 1);
  EXPECT_EQ(f.combo->GetCurSel(), 2);

  // The wheel outside the open list is eaten.
  QWheelEvent outside(QPointF(300, 250), QPointF(f.main.mapToGlobal(QPoint(300, 250))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Sent through the application's notify, so application-wide event filters see it before the
  // window does. Either a true result or an accepted event counts as eaten.
  EXPECT_TRUE(qApp->notify(&f.main, &outside) || outside.isAccepted());

  // A right press neither opens nor closes; a press outside closes.
  PressAt(f.combo, QPoint(10, 10), Qt::RightButton);
  EXPECT_TRUE(f.combo->IsDropDownVisible());
  // This point lies outside both the combo and its list, which ends at y 139.
  PressAt(&f.main, QPoint(350, 280));
  EXPECT_FALSE(f.combo->IsDropDownVisible());
  EXPECT_FALSE(f.combo->checked);
  // Closing a closed combo still reports.
  const int before = expand.count();
  // Listeners must therefore cope with a report that changes nothing.
  f.combo->ShowDropDown(false);
  EXPECT_EQ(expand.count(), before + 1);
}

TEST_F(Combo, FlipsAboveNearTheBottom) {
  ComboFixture f(250);
  f.combo->ShowDropDown(true);
  // Below the combo the list would end at 250 + 30 + 90 = 370, past the 300 px window, so it goes
  // above with a 2 px gap.
  EXPECT_EQ(f.combo->GetList()->geometry(), QRect(20, 250 - 90 - 2, 150, 90));
  f.combo->ShowDropDown(false);
  ComboFixture above(100);
  // Forces the list above even though it would fit below, ending at 220 of 300.
  above.combo->openAbove = 1;
  above.combo->ShowDropDown(true);
  EXPECT_EQ(above.combo->GetList()->y(), 100 - 90 - 2);
  above.combo->hide();  // hiding closes
  EXPECT_FALSE(above.combo->IsDropDownVisible());
}

TEST_F(MsgDlg, ButtonsPerFlagAndModalResults) {
  // Must outlive the dialogs here, since the device and exit messages are posted through it.
  InstalledCmdSender cmdBus;
  {
    ZMsgDlg okOnly(nullptr, ZMsgDlg::kOK);
    EXPECT_EQ(okOnly.cancelButton, nullptr);
    ASSERT_NE(okOnly.okButton, nullptr);
    // A null sender is ignored; the dialog still runs and ends with OK afterwards.
    okOnly.OnClicked(nullptr);
    // Queued before the blocking call; the click arrives once the dialog's event loop runs.
    QTimer::singleShot(0, [&] { QTest::mouseClick(okOnly.okButton, Qt::LeftButton); });
    EXPECT_EQ(okOnly.DoModal(), 1);
    EXPECT_EQ(okOnly.height(), ZMsgDlg::kMinHeight);
  }
  {
    ZMsgDlg both(nullptr, ZMsgDlg::kOK | ZMsgDlg::kCancel);
    QTimer::singleShot(0, [&] {
      // Cancel stands left of OK, 20 px apart, the pair centred.
      const int cancelX = both.cancelButton->mapTo(&both, QPoint()).x();
      const int okX = both.okButton->mapTo(&both, QPoint()).x();
      // One 100 px button plus the 20 px gap. Both positions are mapped to the dialog, and are
      // read while it runs, when the layout is done.
      EXPECT_EQ(okX - cancelX, 120);
      // The same as saying that the space left of Cancel equals the space right of OK.
      EXPECT_EQ(cancelX + okX + 100, both.width());  // symmetric about the centre
      QTest::mouseClick(both.cancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(both.DoModal(), 0);
  }
  {
    // The device lost while the dialog runs ends it with 0.
    ZMsgDlg none(nullptr, 0);
    // Without flags there is no button to click, so only the posted message can end this dialog.
    EXPECT_EQ(none.okButton, nullptr);
    QTimer::singleShot(0, [] { PostCmdMsg(msg::DevDisConnected, CmdMsgParam{}); });
    EXPECT_EQ(none.DoModal(), 0);
  }
  {
    ZMsgDlg exitDlg(nullptr, ZMsgDlg::kOK);
    QTimer::singleShot(0, [] { PostCmdMsg(msg::MsgType_Exit, CmdMsgParam{}); });
    EXPECT_EQ(exitDlg.DoModal(), 0);
  }
}

TEST_F(MsgDlg, LongTextGrowsTheDialog) {
  ZMsgDlg dlg(nullptr, ZMsgDlg::kOK);
  dlg.FitToText();
  // One line of text does not fill the dialog, so the minimum height holds.
  EXPECT_EQ(dlg.height(), ZMsgDlg::kMinHeight);
  const int oneLine = dlg.text->height();
  dlg.text->SetText(QString("新版本修复了若干问题并改进了性能。").repeated(8));
  // The repeated text wraps within the fixed width, so only the height may grow.
  dlg.FitToText();
  EXPECT_GT(dlg.text->height(), 2 * oneLine);
  EXPECT_GT(dlg.height(), ZMsgDlg::kMinHeight);
  EXPECT_EQ(dlg.width(), ZMsgDlg::kWidth);
  dlg.ResetUI();
  // The reset restores the default text as well.
  EXPECT_EQ(dlg.text->text, "此操作不可撤回，将永久删除");

  // Dragging by the box moves the dialog.
  dlg.show();
  const QPoint start = dlg.pos();
  // The press goes to the inner box and the move to the dialog, so the press must reach the dialog
  // for the drag to begin.
  QTest::mousePress(dlg.box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(dlg.mapToGlobal(QPoint(50, 40))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&dlg, &move);
  QTest::mouseRelease(&dlg, Qt::LeftButton);
  EXPECT_NE(dlg.pos(), start);
}

TEST_F(TipDlg, ResultsAndButtons) {
  ZTipDlg tip("标题", "内容", ZTipDlg::kOK);
  tip.show();
  EXPECT_TRUE(tip.okButton->isVisible());
  EXPECT_FALSE(tip.cancelButton->isVisible());
  QTest::mouseClick(tip.okButton, Qt::LeftButton);
  EXPECT_EQ(tip.GetResult(), 1);
  // The dialog exists only inside the blocking call, so the timer looks it up among the top-level
  // windows. The visibility test passes over hidden tip dialogs.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<ZTipDlg*>(w); d && d->isVisible()) d->OnCancel();
  });
  // Cancel gives 2 here, whereas ZMsgDlg gives 0 for it.
  EXPECT_EQ(ShowTipDlg("t", "x", ZTipDlg::kOK | ZTipDlg::kCancel), 2);
}

TEST_F(MenuBar, DragsTheMainWindowOnlyWhenAllowed) {
  QWidget main;
  main.setGeometry(100, 100, 400, 300);
  auto* bar = new ZMenuBar(main, &main);
  bar->setGeometry(0, 0, 400, 28);
  auto* button = CreateButton("close", "x", 0, 2, 20, 20);
  button->setParent(bar);
  main.show();
  const QPoint start = main.pos();
  // The press point is local to the bar, but the target is global, as the window itself moves on
  // the screen.
  auto drag = [&](QPoint pressAt, QPoint globalTo) {
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, pressAt);
    QMouseEvent move(QEvent::MouseMove, QPointF(pressAt), QPointF(globalTo), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, pressAt);
  };
  drag(QPoint(50, 10), QPoint(500, 500));
  EXPECT_EQ(main.pos(), start);  // dragging off
  bar->dragEnabled = true;
  drag(QPoint(50, 10), QPoint(500, 500));
  // The grabbed point stays under the cursor: 500 - 50 = 450 and 500 - 10 = 490.
  EXPECT_EQ(main.pos(), QPoint(450, 490));

  // A dialog's bar drags the dialog, not the main window.
  ZTipDlg tip("t", "x", ZTipDlg::kOK);
  tip.show();
  const QPoint tipStart = tip.pos();
  QTest::mousePress(tip.menuBar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(300, 300), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tip.menuBar, &move);
  // Still where the earlier drag left it.
  EXPECT_EQ(main.pos(), QPoint(450, 490));
  EXPECT_NE(tip.pos(), tipStart);
}

TEST_F(TabCtrl, NoTabBarAndSafeSelection) {
  ZTabCtrl tabs;
  tabs.GetTabWidget()->addTab(new QLabel("a"), "a");
  tabs.GetTabWidget()->addTab(new QLabel("b"), "b");
  tabs.show();
  EXPECT_FALSE(tabs.GetTabWidget()->tabBar()->isVisible());
  tabs.SetCurSel(1);
  // With two pages only 0 and 1 are valid; -1 and 2 are ignored and page 1 stays current.
  tabs.SetCurSel(-1);
  tabs.SetCurSel(2);
  EXPECT_EQ(tabs.GetTabWidget()->currentIndex(), 1);
  tabs.ShowTabBar(true);
  EXPECT_TRUE(tabs.GetTabWidget()->tabBar()->isVisible());
}

}  // namespace
}  // namespace penpanel

