#include "pencheck/dialog/base_dialog.h"

#include "dui/label.h"
#include "dui/layout.h"
#include "pencheck/dialog/dialog_parts.h"

#include <QWidget>

#include <array>

namespace tool_ui {

namespace {

constexpr dui::DWORD kDefaultClientBk = 0xffd0e7f4;
constexpr dui::DWORD kDefaultTabBk = 0xffaaaaaa;
constexpr int kDefaultTitleHeight = 30;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

// Controls that stay clickable inside the caption.
constexpr std::array<const char*, 8> kClientClasses = {"ButtonUI", "OptionUI", "TextUI",     "EditUI",
                                                       "ComboUI",  "ComboBoxUI", "RichEditUI", "ZNetImgUI"};

dui::CButtonUI* TitleButton(const char* name, const char* normal, const char* hot) {
  auto* b = new dui::CButtonUI;
  b->SetName(name);
  b->SetFixedWidth(30);
  b->SetFixedHeight(28);
  b->SetNormalImage(QString("%1%2").arg(kResourcePath, normal));
  b->SetHotImage(QString("%1%2").arg(kResourcePath, hot));
  b->SetPushedImage(QString("%1%2").arg(kResourcePath, hot));
  return b;
}

}  // namespace

dui::LRESULT BaseDialogHitTest(const QPoint& pt, const QRect& client, const QMargins& sizeBox,
                               const QMargins& caption, bool maximized, const QString& controlClass) {
  const int left = client.left();
  const int top = client.top();
  const int right = client.left() + client.width();
  const int bottom = client.top() + client.height();
  if (!maximized) {
    if (pt.y() < top + sizeBox.top()) {
      if (pt.x() < left + sizeBox.left()) return dui::HTTOPLEFT;
      if (pt.x() > right - sizeBox.right()) return dui::HTTOPRIGHT;
      return dui::HTTOP;
    }
    if (pt.y() > bottom - sizeBox.bottom()) {
      if (pt.x() < left + sizeBox.left()) return dui::HTBOTTOMLEFT;
      if (pt.x() > right - sizeBox.right()) return dui::HTBOTTOMRIGHT;
      return dui::HTBOTTOM;
    }
    if (pt.x() < left + sizeBox.left()) return dui::HTLEFT;
    if (pt.x() > right - sizeBox.right()) return dui::HTRIGHT;
  }
  const bool inVertical = pt.x() >= left + caption.left() && pt.x() < left + caption.right();
  const bool inHorizontal = pt.y() >= top + caption.top() && pt.y() < top + caption.bottom();
  if (!inVertical && !inHorizontal) return dui::HTCLIENT;
  if (controlClass.isEmpty()) return dui::HTCLIENT;
  for (const char* cls : kClientClasses) {
    if (controlClass.compare(QLatin1String(cls), Qt::CaseInsensitive) == 0) return dui::HTCLIENT;
  }
  return dui::HTCAPTION;
}

ZBaseDialog::ZBaseDialog() = default;
ZBaseDialog::~ZBaseDialog() = default;

dui::LRESULT ZBaseDialog::HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) {
  if (msg == dui::WM_CREATE) {
    m_pm.SetCaptionRect(QMargins(0, 0, 0, kBaseCaptionHeight));
    dui::CControlUI* root = CreateClientArea();
    InitWindowAttr();
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    InitWindow();
    return 0;
  }
  if (msg == dui::WM_SYSCOMMAND && (wParam & 0xFFF0) == dui::SC_MAXIMIZE && m_nAllowMaximize == 0) return 0;
  return DefHandleMessage(msg, wParam, lParam);
}

dui::LRESULT ZBaseDialog::OnNcHitTest(const QPoint& screenPt) {
  QWidget* w = GetHWND();
  if (!w) return dui::HTNOWHERE;
  const QPoint pt = w->mapFromGlobal(screenPt);
  dui::CControlUI* c = m_pm.FindControl(pt);
  return BaseDialogHitTest(pt, QRect(QPoint(0, 0), w->size()), m_pm.GetSizeBox(), m_pm.GetCaptionRect(),
                           w->isMaximized(), c ? c->GetClass() : QString());
}

void ZBaseDialog::Notify(dui::TNotifyUI& msg) {
  if (msg.sType != dui::DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const QString name = msg.pSender->GetName();
  if (name == "btnClose") {
    Close(kIdCancel);
  } else if (name == "btnMin") {
    SendMessage(dui::WM_SYSCOMMAND, dui::SC_MINIMIZE, 0);
  }
}

dui::CControlUI* ZBaseDialog::CreateClientArea() {
  auto* root = new dui::CVerticalLayoutUI;
  root->SetInset(QMargins(1, 1, 1, 1));
  root->SetBkColor(kDefaultClientBk);
  root->Add(CreateTitleBar());
  auto* tab = new dui::CTabLayoutUI;
  tab->SetName("MainWndClientTab");
  tab->SetBkColor(kDefaultTabBk);
  root->Add(tab);
  return root;
}

dui::CHorizontalLayoutUI* ZBaseDialog::CreateTitleBar() {
  auto* bar = new dui::CHorizontalLayoutUI;
  bar->SetFixedHeight(kDefaultTitleHeight);
  bar->Add(new dui::CControlUI);
  bar->Add(TitleButton("btnMin", "Login/btn_min.png", "Login/btn_min_hot.png"));
  bar->Add(TitleButton("btnClose", "Login/btn_close.png", "Login/btn_close_hot.png"));
  return bar;
}

void ZBaseDialog::InitWindowAttr() {
  m_pm.SetInitSize(kDefaultWidth, kDefaultHeight);
  m_pm.SetMinInfo(kDefaultWidth, kDefaultHeight);
}

}  // namespace tool_ui
