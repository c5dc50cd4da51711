/*
 * Builds the installer's licence, progress, finish and failure pages from dui controls and answers
 * their events. Controls are looked up by name, so a page's DoInit and its handlers are tied
 * together by the name constants. The licence tick goes into State().licenceAgreed, which the
 * progress page later writes to the user's settings. The progress page starts the worker, turns
 * its messages into a percentage, and after the done message deals with the drivers and posts
 * kMsgDriversDone to the window. The finish and failure pages quit the program from their button.
 */
#include "InstallUpdateUninstall/pensetup/pages.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "InstallUpdateUninstall/pensetup/main_frame.h"
#include "InstallUpdateUninstall/pensetup/setup_state.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "dui/tool_controls.h"
#include "foundation/log_file.h"
#include "foundation/setting_file.h"

#include <QDesktopServices>
#include <QUrl>


namespace setup {

using tool_ui::PictureRow;
using tool_ui::Space;
using tool_ui::Tr;

namespace {

constexpr int kPushButtonWidth = 100;
constexpr int kPushButtonHeight = 32;

using foundation::Log;

}  // namespace

void ApplyPushButtonStyle(dui::CButtonUI* button) {
  button->SetFixedWidth(kPushButtonWidth);
  button->SetFixedHeight(kPushButtonHeight);
  button->SetTextColor(tool_ui::kWhite);
  button->SetFont(kFontSmall);
  const QString image = QString("file='%1'  corner='30,13,30,13'").arg(State().skinFolder + "bk.png");
  button->SetBkImage(image);
  // The hover picture is the normal one, so pointing at the button does not change its image.
  button->SetHotImage(image);
  // The left padding centres the button by sharing out the width it leaves free: in a window 480
  // wide, (480 - 100) / 2 = 190 on each side.
  button->SetPadding(QMargins((tool_ui::kWindowWidth - kPushButtonWidth) / 2, 0, 0, 0));
  button->SetBkColor(tool_ui::kPushButtonBk);
  button->SetBorderRound(QSize(5, 5));
}

// Looks for "CN" anywhere in the name and minds the case, so "TCN" matches too, while "English"
// and an empty name fall through to the international address.
const char* LicenceUrlFor(const std::string& language) {
  return language.find("CN") != std::string::npos ? kLicenceUrlCN : kLicenceUrlIntl;
}

ZPage_Declare::~ZPage_Declare() {
  // The manager was given a bare pointer to this page, which has to be taken back before the page
  // is gone. It is null when the page never joined a window.
  if (m_pManager) m_pManager->RemoveNotifier(this);
}

void ZPage_Declare::DoInit() {
  const SetupState& st = State();
  auto* box = new dui::ZVerticalBox;
  box->Add(Space());
  box->Add(PictureRow(State().skinFolder + "install.png"));
  box->Add(Space(0, 10));

  auto* agreeRow = new dui::ZHorizontalBox;
  agreeRow->SetFixedHeight(24);
  agreeRow->Add(Space());
  const QString agreeText = Tr("已阅读并同意");
  auto* agree = dui::CreateOption(kAgreeOption, agreeText, 0, 24, "", st.colors.text, kFontSmall);
  // One pattern serves both pictures: arg() returns a new string and leaves the %1 in place for
  // the next call.
  const QString check = "file='%1'  dest='0,0,24,24'";
  agree->SetNormalImage(check.arg(st.skinFolder + "check_normal.png"));
  agree->SetSelectedImage(check.arg(st.skinFolder + "check_selected.png"));
  agree->SetTextPadding(QMargins(28, 0, 0, 0));
  // Measured text plus 30: the 28 pixels of left padding that keep the text clear of the 24 pixel
  // tick picture, and 2 to spare.
  agree->SetFixedWidth(tool_ui::TextWidth(*m_pManager, kFontSmall, agreeText) + 30);
  agree->SetMaxWidth(500);
  agreeRow->Add(agree);
  const QString linkText = Tr("许可协议");
  auto* link = dui::CreateButton(kLicenceLink, linkText, 0, 24, 0xff00b3c7, kFontSmall);
  link->SetFixedWidth(tool_ui::TextWidth(*m_pManager, kFontSmall, linkText) + 5);
  agreeRow->Add(link);
  agreeRow->Add(Space());
  box->Add(agreeRow);

  box->Add(Space());
  auto* install = dui::CreateButton(kInstallButton, Tr("立即安装"), 0, 0, tool_ui::kWhite, kFontSmall);
  ApplyPushButtonStyle(install);
  box->Add(install);
  box->Add(Space(0, 24));
  Add(box);

  m_pManager->AddNotifier(this);
  agree->Selected(false, false);
  install->SetEnabled(false);
  // The flag belongs to the whole process, so without this a page built a second time would start
  // with the agreement given in an earlier window.
  State().licenceAgreed = 0;
}

// The page is registered with the window's paint manager, not with single controls, so the
// sender's name has to be checked as well as the message type. Clicks on the install button are
// not handled here.
void ZPage_Declare::Notify(dui::TNotifyUI& msg) {
  const QString name = msg.pSender->GetName();
  if (msg.sType == dui::DUI_MSGTYPE_SELECTCHANGED && name == kAgreeOption) {
    auto* agree = static_cast<dui::COptionUI*>(msg.pSender);
    State().licenceAgreed = agree->IsSelected() ? 1 : 0;
    if (dui::CControlUI* install = m_pManager->FindControl(kInstallButton)) install->SetEnabled(agree->IsSelected());
  } else if (msg.sType == dui::DUI_MSGTYPE_CLICK && name == kLicenceLink) {
    QDesktopServices::openUrl(QUrl(LicenceUrlFor(tools::GetLanguage())));
  }
}

// Both arguments are kept as references, so the worker and the window have to outlive the page.
ZPage_Installing::ZPage_Installing(ZInstallObj& worker, IInstallWindow& window) : m_worker(worker), m_window(window) {}

ZPage_Installing::~ZPage_Installing() {
  if (m_pManager) m_pManager->RemoveMessageFilter(this);
}

void ZPage_Installing::DoInit() {
  const SetupState& st = State();
  auto* box = new dui::ZVerticalBox;
  box->Add(Space());
  box->Add(PictureRow(State().skinFolder + "install.png"));
  box->Add(Space());

  tool_ui::AddProgressRows(*box, *m_pManager, Tr("正在安装"), kRateLabel, kRateBar, kFontMedium, st.colors.text,
                           st.colors.progressBk);
  box->Add(Space(0, 24));
  Add(box);
  // Registered last, when the label and bar that the messages update already exist.
  m_pManager->AddMessageFilter(this);
}

// The data folder is moved aside before the worker starts, so the settings that OnCopied writes
// afterwards go into a new one. If the move fails, that is logged and the installation goes on
// with the old folder.
void ZPage_Installing::Start(const std::string& base) {
  if (!BackupAndClearUserData(tools::GetDataDir())) Log("the user's data folder could not be moved aside");
  m_worker.SetDesktopShortcut(true);
  m_worker.SetAutoStart(true);
  if (!m_worker.Start(base, &m_window)) Log("the installation was refused");
}

// Needs m_pManager, so the page must have joined a window first; a control that is not found is
// skipped. In "%1%" the last sign is plain text, so 99 becomes "99%".
void ZPage_Installing::SetPercent(int percent) {
  if (auto* bar = static_cast<dui::ZProgress*>(m_pManager->FindControl(kRateBar))) bar->SetValue(percent);
  if (dui::CControlUI* rate = m_pManager->FindControl(kRateLabel)) rate->SetText(QString("%1%").arg(percent));
}

// Loads the settings first and saves the whole object again, so that other keys that were read are
// kept. Any flag but 0 is stored as 1, and a failed save is logged without stopping the caller.
void WriteFeedbackSetting(int agreed) {
  namespace sf = foundation::setting_file;
  Json::Value root;
  const std::string file = tools::UserSettingFile();
  tools::LoadUserSetting(file, root);
  sf::WriteAsInt(root, sf::kEnableFeedback, agreed != 0);
  const std::string problem = tools::SaveUserSetting(file, root);
  if (!problem.empty()) Log("Setting.json not written: " + problem);
}

// Sets 100 itself, because the last progress message may stop short of it. m_report has to be
// filled before the message is posted, so that whoever handles kMsgDriversDone can read it through
// Report(). In keyboard mode no drivers are installed and the report stays as it was.
void ZPage_Installing::OnCopied() {
  SetPercent(100);
  WriteFeedbackSetting(State().licenceAgreed);
  if (!tools::IsKeyboardMode()) m_report = m_worker.InstallDrivers(m_worker.GetTargetDir());
  m_window.PostMsg(kMsgDriversDone, 0, 0);
}

dui::LRESULT ZPage_Installing::MessageHandler(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam, bool&) {
  if (msg == tools::kMsgUnpackProgress) {
    // wParam is the amount done and lParam the total. The product is taken in 64 bits so that
    // large amounts do not overflow, and the division rounds down: 138 of 139 gives 13800 / 139 =
    // 99. A total of 0 shows 0 instead of dividing by it.
    const int percent = lParam > 0 ? static_cast<int>(static_cast<int64_t>(wParam) * 100 / lParam) : 0;
    Log("progress " + std::to_string(wParam) + "/" + std::to_string(lParam));
    SetPercent(percent);
  } else if (msg == kMsgInstallDone) {
    Log("payload copied and registered");
    OnCopied();
  }
  return 0;
}

ZPage_Finish::~ZPage_Finish() {
  if (m_pManager) m_pManager->RemoveNotifier(this);
}

void ZPage_Finish::DoInit() {
  auto* box = new dui::ZVerticalBox;
  box->Add(Space());
  box->Add(PictureRow(State().skinFolder + "finish.png"));
  box->Add(Space());
  auto* missing = dui::CreateMultilineLabel(kMissingLabel, "", 0, 36, State().colors.failText, kFontSmall);
  // Hidden until ShowMissing has something to list.
  missing->SetVisible(false);
  missing->SetPadding(QMargins(20, 0, 20, 4));
  box->Add(missing);
  auto* finish = dui::CreateButton(kFinishButton, Tr("立即体验"), 0, 0, tool_ui::kWhite, kFontSmall);
  ApplyPushButtonStyle(finish);
  box->Add(finish);
  box->Add(Space(0, 24));
  Add(box);
  m_pManager->AddNotifier(this);
}

// May be called before the page has joined a window; it then does nothing. Each missing item is
// translated and gets a line of its own.
void ZPage_Finish::ShowMissing(const DriverReport& report) {
  dui::CControlUI* label = m_pManager ? m_pManager->FindControl(kMissingLabel) : nullptr;
  if (!label || report.missing.empty()) return;
  QStringList lines;
  for (const std::string& m : report.missing) lines << QString::fromStdString(tools::TranslateText(m));
  label->SetText(lines.join("\n"));
  label->SetVisible(true);
}

void ZPage_Finish::Notify(dui::TNotifyUI& msg) {
  if (msg.sType == dui::DUI_MSGTYPE_CLICK && msg.pSender->GetName() == kFinishButton) {
    // A failed launch is only logged: the installer quits either way.
    if (!LaunchInstalledApp(m_worker.GetTargetDir())) Log("the installed settings application did not start");
    dui::WindowImplBase::PostQuitMessage();
  }
}

ZPage_Fail::~ZPage_Fail() {
  if (m_pManager) m_pManager->RemoveNotifier(this);
}

void ZPage_Fail::DoInit() {
  auto* box = new dui::ZVerticalBox;
  box->Add(Space());
  box->Add(PictureRow(State().skinFolder + "fail.png"));
  box->Add(Space());
  box->Add(dui::CreateLabel("", Tr("驱动安装错误，请关闭安全软件或冲突程序后重试"), 0, 32, State().colors.failText,
                            kFontSmall));
  box->Add(Space(0, 10));
  auto* exit = dui::CreateButton(kFailExitButton, Tr("退出"), 0, 0, tool_ui::kWhite, kFontSmall);
  ApplyPushButtonStyle(exit);
  box->Add(exit);
  box->Add(Space(0, 24));
  Add(box);
  m_pManager->AddNotifier(this);
}

// Leaves the message loop without launching anything, unlike the finish page's button.
void ZPage_Fail::Notify(dui::TNotifyUI& msg) {
  if (msg.sType == dui::DUI_MSGTYPE_CLICK && msg.pSender->GetName() == kFailExitButton) {
    dui::WindowImplBase::PostQuitMessage();
  }
}

}  // namespace setup
