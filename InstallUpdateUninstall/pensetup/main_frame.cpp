#include "InstallUpdateUninstall/pensetup/main_frame.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/pensetup/pages.h"
#include "InstallUpdateUninstall/pensetup/setup_state.h"
#include "foundation/log_file.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>

namespace setup {

using tool_ui::Tr;

ZMainFrame::ZMainFrame(ZInstallObj& worker) : m_worker(worker) {}

ZMainFrame::~ZMainFrame() = default;

void ZMainFrame::InitWindowAttr() {
  m_pm.SetCaptionRect(QMargins(0, 0, 0, tool_ui::kWindowHeight));
  m_pm.SetInitSize(tool_ui::kWindowWidth, tool_ui::kWindowHeight);
  m_pm.SetMinInfo(tool_ui::kWindowWidth, tool_ui::kWindowHeight);
  m_pm.SetMaxInfo(tool_ui::kWindowWidth, tool_ui::kWindowHeight);
  for (int px = 10; px <= 20; ++px) m_pm.AddFont(tool_ui::kFontFace, px, false, false, false);
  for (int px : {24, 28, 30, 35, 40}) m_pm.AddFont(tool_ui::kFontFace, px, false, false, false);
  m_pm.AddFont(tool_ui::kFontFace, 14, false, true, false);
}

dui::LRESULT ZMainFrame::HandleMessage(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) {
  if (msg == dui::WM_CREATE) {
    InitWindowAttr();
    const QByteArray skin = tool_ui::LoadSkinResource(kSkinResourceId);
    if (!m_pm.SetResourceZip(skin)) foundation::LogFile().WriteLog("the skin archive is missing");
    const SetupState& st = State();
    auto* root = tool_ui::BuildRootLayout(st.colors, st.skinFolder, kCloseButton, Tr("关闭"));
    m_pTab = new dui::CTabLayoutUI;
    m_pTab->Add([] {
      auto* p = new ZPage_Declare;
      p->SetName("ZPage_Declare");
      return p;
    }());
    auto* installing = new ZPage_Installing(m_worker, *this);
    installing->SetName("ZPage_Installing");
    m_pTab->Add(installing);
    auto* finish = new ZPage_Finish(m_worker);
    finish->SetName("ZPage4_Finish");
    m_pTab->Add(finish);
    m_pTab->Add(new ZPage_Fail);
    root->Add(m_pTab);
    m_pm.AttachDialog(root);
    m_pm.AddNotifier(this);
    InitWindow();
    return 0;
  }
  if (msg == kMsgDriversDone) {
    OnDriversDone();
    return 0;
  }
  if (msg == dui::WM_SYSCOMMAND && wParam == dui::SC_MAXIMIZE) return 0;
  return DefHandleMessage(msg, wParam, lParam);
}

void ZMainFrame::InitWindow() {
  if (QWidget* w = GetHWND()) w->setWindowIcon(QApplication::windowIcon());
  ShowPage(kPageDeclare);
}

dui::LRESULT ZMainFrame::OnNcHitTest(const QPoint& screenPt) {
  QWidget* w = GetHWND();
  if (!w) return dui::HTNOWHERE;
  return tool_ui::ToolHitTest(m_pm, w->mapFromGlobal(screenPt), w->size());
}

std::string ZMainFrame::InstallBase() {
  std::string base = tools::Paths().installBase.string();
  while (!base.empty() && (base.back() == ' ' || base.back() == '/')) base.pop_back();
  if (base.empty()) base = tools::ZSys::GetWindowsDir() + "/Program Files";
  return base;
}

void ZMainFrame::Notify(dui::TNotifyUI& msg) {
  if (msg.sType != dui::DUI_MSGTYPE_CLICK) return;
  const QString name = msg.pSender->GetName();
  if (name == kCloseButton) {
    PostQuitMessage();
    Close();
  } else if (name == kInstallButton) {
    ShowPage(kPageInstalling);
    if (auto* page = dynamic_cast<ZPage_Installing*>(m_pm.FindControl("ZPage_Installing"))) page->Start(InstallBase());
  }
}

void ZMainFrame::PostMsg(uint32_t msg, uint64_t wParam, int64_t lParam) { PostMessage(msg, wParam, lParam); }

bool ZMainFrame::ConfirmEndPrograms(const std::vector<std::string>& programs) {
  bool answer = false;
  QStringList names;
  for (const std::string& p : programs) names << QString::fromStdString(p);
  // asked on the window's thread; the worker waits for the answer
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        answer = tool_ui::AskOkCancel(Tr("提示"), Tr("以下程序正在使用数位板驱动，需要关闭后才能继续安装：") + "\n" +
                                                     names.join("\n"));
      },
      Qt::BlockingQueuedConnection);
  return answer;
}

int ZMainFrame::CurrentPage() const { return m_pTab ? m_pTab->GetCurSel() : -1; }

void ZMainFrame::ShowPage(int index) {
  if (m_pTab) m_pTab->SelectItem(index);
}

void ZMainFrame::OnDriversDone() {
  if (tools::IsKeyboardMode()) {
    foundation::LogFile().WriteLog("drivers done: finish page");
    ShowPage(kPageFinish);
    return;
  }
  std::string error;
  if (!m_worker.CheckWintabFiles(error)) {
    foundation::LogFile().WriteLog("Wintab check failed: " + error);
    tool_ui::ShowError("Err", QString::fromStdString(error));
    foundation::LogFile().WriteLog("drivers done: failure page");
    ShowPage(kPageFail);
    return;
  }
  if (auto* finish = dynamic_cast<ZPage_Finish*>(m_pm.FindControl("ZPage4_Finish"))) {
    if (auto* installing = dynamic_cast<ZPage_Installing*>(m_pm.FindControl("ZPage_Installing"))) {
      finish->ShowMissing(installing->Report());
    }
  }
  foundation::LogFile().WriteLog("drivers done: finish page");
  ShowPage(kPageFinish);
}

}  // namespace setup
