/*
 * Fills the three pages of the uninstaller and turns worker messages into a moving bar. Each page
 * builds its controls in DoInit, where colours and pictures follow the skin held in State().
 * Buttons are tied to their actions by name: the main window handles those of the first page,
 * ZPage3 its own. ZPage2 receives progress through ProgressHandler and asks the frame for the last
 * page when the removal is done.
 */
#include "InstallUpdateUninstall/uninstall/pages.h"

#include "InstallUpdateUninstall/uninstall/uninstall_state.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "dui/tool_controls.h"
#include "dui/window.h"

namespace uninstall {

using tool_ui::PictureRow;
using tool_ui::Space;
using tool_ui::Tr;

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 32;
constexpr int kFont0 = 0;
constexpr int kFont2 = 2;

bool Dark() { return State().skinFlag == 1; }
dui::DWORD TextColor() { return Dark() ? 0xffffffff : 0xff7c7f81; }

dui::CButtonUI* MakeButton(const char* name, const QString& text, dui::DWORD textColor, dui::DWORD bkColor) {
  auto* b = dui::CreateButton(name, text, kButtonWidth, kButtonHeight, textColor, kFont0);
  // The corner values keep 30 pixels left and right and 13 above and below unscaled, so on a 100 x
  // 32 button just the middle 40 x 6 is stretched.
  const QString image = QString("file='%1'  corner='30,13,30,13'").arg(State().skinFolder + "bk.png");
  b->SetBkImage(image);
  b->SetHotImage(image);
  b->SetBkColor(bkColor);
  b->SetBorderRound(QSize(5, 5));
  return b;
}

}  // namespace

void ZPage1::DoInit() {
  auto* box = new dui::ZVerticalBox;
  box->Add(Space());
  box->Add(PictureRow(State().skinFolder + "uninstall.png"));
  box->Add(Space(0, 10));
  box->Add(dui::CreateLabel("", Tr("您确定要卸载Norvi Tablet 驱动吗"), 0, 20, TextColor(), kFont0));
  box->Add(Space());
  auto* row = new dui::ZHorizontalBox;
  row->SetFixedHeight(32);
  row->Add(Space());
  // The key hint is added outside Tr, so translations do not contain it. N and Y must match the
  // keys the main window handles.
  row->Add(MakeButton(kNoButton, Tr("取消") + "(N)", TextColor(), Dark() ? 0xff565757 : 0xffffffff));
  row->Add(Space(30));
  row->Add(MakeButton(kYesButton, Tr("卸载") + "(Y)", tool_ui::kWhite, tool_ui::kPushButtonBk));
  row->Add(Space());
  box->Add(row);
  box->Add(Space(0, 24));
  Add(box);
}

void ZPage2::DoInit() {
  auto* box = new dui::ZVerticalBox;
  box->Add(Space());
  box->Add(PictureRow(State().skinFolder + "uninstall.png"));
  box->Add(Space());
  // The two names are those ProgressHandler searches for; the label and bar must keep them and
  // their control types, as the bar is cast without a check.
  tool_ui::AddProgressRows(*box, *m_pManager, Tr("正在卸载"), kRateLabel, kRateBar, kFont2, TextColor(),
                           Dark() ? 0xff69696a : 0xffffffff);
  box->Add(Space(0, 24));
  Add(box);
}

void ZPage2::ProgressHandler(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) {
  if (msg == kMsgItemRemoved) {
    // wParam counts the items done and lParam the total: 3 of 8 gives 300 / 8 = 37, rounded down.
    // A total of zero or less shows 0 instead of dividing by it, and the 64-bit product leaves
    // room for large counts.
    const int percent = lParam > 0 ? static_cast<int>(static_cast<int64_t>(wParam) * 100 / lParam) : 0;
    if (auto* bar = static_cast<dui::ZProgress*>(m_pManager->FindControl(kRateBar))) bar->SetValue(percent);
    if (dui::CControlUI* rate = m_pManager->FindSubControlByName(this, kRateLabel)) {
      rate->SetText(QString("%1%").arg(percent));
    }
  } else if (msg == kMsgRemovalDone) {
    // Sets the full value outright, because the last item message may have been rounded down or
    // not have come at all.
    if (auto* bar = static_cast<dui::ZProgress*>(m_pManager->FindSubControlByName(this, kRateBar))) bar->SetValue(100);
    if (dui::CControlUI* rate = m_pManager->FindSubControlByName(this, kRateLabel)) rate->SetText("100%");
    // Posted, not called directly, so the page changes after this handler has returned.
    m_frame.PostMessage(kMsgShowDonePage, 0, 0);
  }
}

ZPage3::~ZPage3() {
  // Balances AddNotifier in DoInit; otherwise the manager would keep a pointer to a destroyed
  // page. The manager is null if the page was not attached.
  if (m_pManager) m_pManager->RemoveNotifier(this);
}

void ZPage3::DoInit() {
  auto* box = new dui::ZVerticalBox;
  box->Add(Space());
  box->Add(PictureRow(State().skinFolder + "finish.png"));
  box->Add(Space());
  const QString text = Tr("卸载完毕");
  auto* finish = MakeButton(kFinishButton, text, tool_ui::kWhite, tool_ui::kPushButtonBk);
  const int width = tool_ui::TextWidth(*m_pManager, kFont0, text) + 30;
  // Long translations widen the button: a text of 90 pixels needs 120, while one of 60 needs 90
  // and stays at 100.
  if (width > kButtonWidth) finish->SetFixedWidth(width);
  // Centres the button by its left padding, (480 - 100) / 2 = 190 at the normal width. It reads
  // the fixed width, so it must follow the widening above.
  finish->SetPadding(QMargins((tool_ui::kWindowWidth - finish->GetFixedWidth()) / 2, 0, 0, 0));
  box->Add(finish);
  box->Add(Space(0, 24));
  Add(box);
  m_pManager->AddNotifier(this);
}

void ZPage3::Notify(dui::TNotifyUI& msg) {
  // A notifier hears clicks from the whole window, so the sender's name has to be checked.
  if (msg.sType == dui::DUI_MSGTYPE_CLICK && msg.pSender->GetName() == kFinishButton) m_worker.FinishAndSelfDelete();
}

}  // namespace uninstall
