/*
 * Builds a fixed-size, round-cornered tool window with a title bar, a single page in a tab and two
 * floating system buttons, and handles its commands. A click arrives in Notify: close ends the
 * dialog directly, while minimize is sent as WM_SYSCOMMAND, which HandleMessage hands to
 * OnSysCommand. That lets the base dialog act first and then adjusts the window if its maximized
 * state changed. Control names link the buttons to their handling, and font numbers follow the
 * order in which InitWindowAttr adds them.
 */
#include "pencheck/app/main_frame2.h"

#include "dui/label.h"
#include "dui/layout.h"
#include "dui/tool_controls.h"
#include "pencheck/app/pencheck_page.h"
#include "pencheck/dialog/dialog_parts.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QWidget>

namespace pencheck {

namespace {

constexpr dui::DWORD kFrameBk = 0xff434345;
constexpr int kSysButtonsWidth = 120;
// the font table: index 0 is the default font
constexpr int kFontHeights[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 30};
constexpr int kBoldFontHeight = 20;
constexpr int kRegionCorner = 10;

// The pressed state shares the hot picture, so two image files serve three states.
dui::CButtonUI* SysButton(const char* name, const char* normal, const char* hot) {
  auto* b = dui::CreateButton(name, "", 40, 28, 0xff000000, 2);
  b->SetToolTip("");
  const QString folder = QString(tool_ui::kResourcePath) + "UI/";
  b->SetNormalImage(folder + normal);
  b->SetHotImage(folder + hot);
  b->SetPushedImage(folder + hot);
  return b;
}

}  // namespace

ZMainFrame2::ZMainFrame2(IUserPrompt& prompt, std::string programDir)
    : m_prompt(prompt), m_programDir(std::move(programDir)) {
  m_nAllowMaximize = 1;
}

ZMainFrame2::~ZMainFrame2() = default;

dui::CControlUI* ZMainFrame2::CreateClientArea() {
  auto* root = new dui::CContainerUI;
  root->SetBkColor(kFrameBk);
  auto* box = new dui::ZVerticalBox;
  box->Add(CreateTitleBar());
  box->Add(CreatePages());
  root->Add(box);
  // Added to root after the box rather than into it, so the buttons float over the title bar and
  // take no space from its layout.
  root->Add(CreateSysButtons());
  return root;
}

dui::CHorizontalLayoutUI* ZMainFrame2::CreateTitleBar() {
  auto* bar = new dui::ZHorizontalBox;
  bar->SetFixedHeight(kFrameCaption);
  auto* spacer = new dui::CControlUI;
  spacer->SetFixedWidth(10);
  bar->Add(spacer);
  bar->Add(dui::CreateLabel("", "软件诊断", 0, 0, 0xffffffff, 11));
  return bar;
}

dui::CHorizontalLayoutUI* ZMainFrame2::CreateSysButtons() {
  auto* box = new dui::ZHorizontalBox;
  box->SetFloat(true);
  // the kit counts a negative x to the control's left edge: 1 pixel in from the right
  box->SetFixedXY(QPoint(-1 - kSysButtonsWidth, 1));
  box->SetFixedWidth(kSysButtonsWidth);
  box->SetFixedHeight(kFrameCaption);
  // An empty control without a width takes what the two 40-pixel buttons leave of the 120, which
  // pushes them to the right edge.
  box->Add(new dui::CControlUI);
  box->Add(SysButton(kMinimizeButton, "min_normal.png", "min_hot.png"));
  box->Add(SysButton(kCloseButton, "close_normal.png", "close_hot.png"));
  return box;
}

dui::CTabLayoutUI* ZMainFrame2::CreatePages() {
  m_pTab = new dui::CTabLayoutUI;
  m_pTab->Add(new ZPencheckPage(m_prompt, m_programDir));
  return m_pTab;
}

void ZMainFrame2::InitWindowAttr() {
  m_pm.SetSizeBox(QMargins(4, 4, 4, 4));
  // Equal initial, minimum and maximum sizes keep the user from resizing the window.
  m_pm.SetInitSize(kFrameWidth, kFrameHeight);
  m_pm.SetMinInfo(kFrameWidth, kFrameHeight);
  m_pm.SetMaxInfo(kFrameWidth, kFrameHeight);
  m_pm.SetCaptionRect(QMargins(0, 0, 0, kFrameCaption));
  m_pm.SetDefaultFont(kFontFace, kFontHeights[0]);
  for (int height : kFontHeights) m_pm.AddFont(kFontFace, height, false, false, false);
  // The eleven plain heights take indexes 0 to 10, so this bold font gets 11, the number
  // CreateTitleBar passes for its label. A height added to the table moves it.
  m_pm.AddFont(kFontFace, kBoldFontHeight, true, false, false);
  if (QWidget* w = GetHWND()) {
    QPainterPath path;
    // Qt takes radii here, so the corner value of 10 is halved to 5.
    path.addRoundedRect(QRectF(0, 0, kFrameWidth + 1, kFrameHeight + 1), kRegionCorner / 2.0, kRegionCorner / 2.0);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
  }
}

void ZMainFrame2::InitWindow() {
  if (QWidget* w = GetHWND()) {
    w->setWindowTitle(kFrameTitle);
    w->setWindowIcon(QGuiApplication::windowIcon());
  }
}

dui::LRESULT ZMainFrame2::HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) {
  if (msg == dui::WM_SYSCOMMAND) return OnSysCommand(wParam);
  return ZBaseDialog::HandleMessage(msg, wParam, lParam);
}

dui::LRESULT ZMainFrame2::OnSysCommand(dui::WPARAM command) {
  // The low four bits of a system command are not part of its code, so they are masked off: 0xF063
  // compares as 0xF060.
  if ((command & 0xFFF0) == dui::SC_CLOSE) {
    SendMessage(dui::WM_CLOSE);
    return 0;
  }
  QWidget* w = GetHWND();
  const bool wasMaximized = w && w->isMaximized();
  const dui::LRESULT result = ZBaseDialog::HandleMessage(dui::WM_SYSCOMMAND, command, 0);
  // Fetched again because the base handler may have changed or closed the window.
  w = GetHWND();
  if (w && w->isMaximized() != wasMaximized) UpdateMaxRestoreButtons();
  return result;
}

void ZMainFrame2::UpdateMaxRestoreButtons() {
  QWidget* w = GetHWND();
  if (!w) return;
  const bool maximized = w->isMaximized();
  if (maximized) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // The available geometry leaves out task bars and docks, which the maximized window would
    // otherwise be able to cover.
    if (screen) w->setGeometry(screen->availableGeometry());
  }
  // Either button may be absent, and CreateSysButtons adds neither, so each look-up is checked
  // before use.
  if (dui::CControlUI* max = m_pm.FindControl("CButtonUI_最大化")) max->SetVisible(!maximized);
  if (dui::CControlUI* restore = m_pm.FindControl("CButtonUI_还原")) restore->SetVisible(maximized);
}

void ZMainFrame2::Notify(dui::TNotifyUI& msg) {
  if (!msg.pSender) return;
  if (msg.sType == dui::DUI_MSGTYPE_CLICK) {
    const QString name = msg.pSender->GetName();
    if (name == kCloseButton) Close(tool_ui::kIdOk);
    else if (name == kMinimizeButton) SendMessage(dui::WM_SYSCOMMAND, dui::SC_MINIMIZE, 0);
    // Clicks from any control end here, known name or not; like the two kinds below, they do not
    // reach ZBaseDialog.
    return;
  }
  if (msg.sType == "dbclick" || msg.sType == "killfocus") return;
  ZBaseDialog::Notify(msg);
}

}  // namespace pencheck
