/*
 * Runs the uninstaller's window as a small sequence of three tab pages. Creation loads the skin,
 * builds the controls and checks that the product is registered. A click or key on the first page
 * leads to StartRemoval, which shows the progress page and gives the worker this window as its
 * message target. Progress messages are passed to ZPage2, which finally posts the message that
 * brings up the last page.
 */
#include "InstallUpdateUninstall/uninstall/main_frame.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/uninstall/pages.h"
#include "InstallUpdateUninstall/uninstall/uninstall_state.h"
#include "foundation/log_file.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

namespace uninstall {

using tool_ui::Tr;

namespace {
constexpr int kShadowImageSize = 27;
}

// The worker is held by reference and must outlive the window.
ZMainFrame::ZMainFrame(ZUninstallObj& worker) : m_worker(worker) {}

ZMainFrame::~ZMainFrame() = default;

void ZMainFrame::LoadSkinZip() {
  const QByteArray skin = tool_ui::LoadSkinResource(kSkinResourceId);
  // A missing archive is logged and the window is still built, just without its pictures.
  if (!m_pm.SetResourceZip(skin)) foundation::LogFile().WriteLog("the skin archive is missing");
}

void ZMainFrame::InitWindowAttr() {
  // The caption covers the full height, so the window can be dragged at any spot that is not a
  // button or another control the hit test exempts.
  m_pm.SetCaptionRect(QMargins(0, 0, 0, tool_ui::kWindowHeight));
  m_pm.SetInitSize(tool_ui::kWindowWidth, tool_ui::kWindowHeight);
  // Equal minimum, maximum and initial sizes keep the window from being resized.
  m_pm.SetMinInfo(tool_ui::kWindowWidth, tool_ui::kWindowHeight);
  m_pm.SetMaxInfo(tool_ui::kWindowWidth, tool_ui::kWindowHeight);
  m_pm.AddFont(tool_ui::kFontFace, 12, false, false, false);
  // Fonts are added without a number while the pages ask for fonts 0 and 2, so the order of these
  // calls matters: 12 px comes first, then 14 and 15.
  for (int px = 14; px <= 22; ++px) m_pm.AddFont(tool_ui::kFontFace, px, false, false, false);
}

// The order of adding sets the tab index: 0 confirmation, 1 progress, 2 done. CurrentPage,
// StartRemoval and the done message rely on these numbers.
void ZMainFrame::CreatePages() {
  auto* p1 = new ZPage1;
  p1->SetName(kPage1Name);
  m_pTab->Add(p1);
  auto* p2 = new ZPage2(*this);
  p2->SetName(kPage2Name);
  m_pTab->Add(p2);
  auto* p3 = new ZPage3(m_worker);
  p3->SetName(kPage3Name);
  m_pTab->Add(p3);
}

dui::LRESULT ZMainFrame::HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) {
  switch (msg) {
    case dui::WM_CREATE: {
      LoadSkinZip();
      InitWindowAttr();
      const UninstallState& st = State();
      auto* root = tool_ui::BuildRootLayout(tool_ui::ColorsFor(st.skinFlag == 1), st.skinFolder, kCloseButton,
                                            Tr("关闭"));
      m_pTab = new dui::CTabLayoutUI;
      root->Add(m_pTab);
      // The root is attached before the pages are created, since ZPage2 and ZPage3 use the paint
      // manager in DoInit.
      m_pm.AttachDialog(root);
      CreatePages();
      m_pm.AddNotifier(this);
      InitWindow();
      return 0;
    }
    case dui::WM_SYSCOMMAND:
      if (wParam == dui::SC_MAXIMIZE) return 0;
      break;
    case kMsgItemRemoved:
    case kMsgRemovalDone:
      // The page is looked up by name; if it is not there, the message is dropped.
      if (auto* page = dynamic_cast<ZPage2*>(m_pm.FindControl(kPage2Name))) page->ProgressHandler(msg, wParam, lParam);
      return 0;
    case kMsgShowDonePage:
      ShowPage(2);
      break;
    case dui::WM_KEYDOWN:
      // Limiting the keys to page 0 keeps a second Y from starting another removal while one is
      // running.
      if (CurrentPage() == 0) {
        if (wParam == 'Y') StartRemoval();
        else if (wParam == 'N') PostQuitMessage();
      }
      break;
    default:
      break;
  }
  return DefHandleMessage(msg, wParam, lParam);
}

void ZMainFrame::SetupShadow() {
  Kestlib::CShadowWindow::Initialize();
  const QByteArray bytes = m_pm.GetResourceBytes(State().skinFolder + "shadow_bk.png");
  QImage image;
  // Without a readable picture the shadow is still created, with its image and size left as they
  // were.
  if (!bytes.isEmpty() && image.loadFromData(bytes)) {
    m_shadow.m_pImage = std::make_unique<QImage>(image);
    m_shadow.m_nSize = kShadowImageSize;
  }
  m_shadow.m_nxOffset = 0;
  m_shadow.m_nyOffset = 0;
  m_shadow.Create(GetHWND());
}

void ZMainFrame::InitWindow() {
  SetupShadow();
  if (QWidget* w = GetHWND()) w->setWindowIcon(QApplication::windowIcon());
  // The registered name must equal the configured one exactly; an entry under the same project
  // name with another display name is treated as not ours.
  if (!ReadUninstallEntry(tools::GetProjectName(), m_entry) || m_entry.DisplayName != tools::GetDisplayName()) {
    // no installation of this product: the window goes without a word
    foundation::LogFile().WriteLog("no matching installation registered");
    PostQuitMessage();
  }
}

dui::LRESULT ZMainFrame::OnNcHitTest(const QPoint& screenPt) {
  QWidget* w = GetHWND();
  if (!w) return dui::HTNOWHERE;
  return tool_ui::ToolHitTest(m_pm, w->mapFromGlobal(screenPt), w->size());
}

void ZMainFrame::Notify(dui::TNotifyUI& msg) {
  if (msg.sType != dui::DUI_MSGTYPE_CLICK) return;
  const QString name = msg.pSender->GetName();
  // The close button sits in the title bar outside the tabs, so it works on every page. The finish
  // button is left to ZPage3, which listens for clicks itself.
  if (name == kCloseButton || name == kNoButton) {
    PostQuitMessage();
  } else if (name == kYesButton) {
    StartRemoval();
  }
}

// Gives -1 until the tabs exist, which matches no page, so early key presses do nothing.
int ZMainFrame::CurrentPage() const { return m_pTab ? m_pTab->GetCurSel() : -1; }

void ZMainFrame::ShowPage(int index) {
  if (m_pTab) m_pTab->SelectItem(index);
}

void ZMainFrame::StartRemoval() {
  if (!m_pTab) return;
  // repaint() draws at once; update() would just queue the drawing until this function had
  // returned.
  m_pTab->SelectItem(1);
  // the closing of the running suite blocks this thread: show the page first
  if (QWidget* w = GetHWND()) w->repaint();
  m_worker.CloseRunningApps();
  // The worker posts its progress to this window, so the window has to live as long as the worker
  // reports.
  m_worker.Start(tools::GetDisplayName(), false, this);
}

}  // namespace uninstall
