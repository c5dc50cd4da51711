#include "penpanel/pages/system/sys_setting_page.h"

#include "penpanel/base/settings.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"

namespace penpanel {

HotKeyCaptureState& TheHotKeyCaptureState() {
  static HotKeyCaptureState state;
  return state;
}

bool FeedKeySequence(QString&, unsigned) { return false; }

ZSysSettingPage::ZSysSettingPage(QWidget* parent) : ZControlUI(parent) {
  setObjectName(QStringLiteral("ZSysSettingPage"));
  ZButton* back = CreateButton(QStringLiteral("ZSysSettingPage_ZButtonUI_BackUp"), QString(), 0, 2, 32, 32);
  back->setParent(this);
  if (QWidget* main = FindTopLevelWidget(QStringLiteral("MainWindow")))
    connect(back, SIGNAL(Clicked(ZButton*)), main, SLOT(OnBtnClicked(ZButton*)));
  const auto mods = [](bool shift, bool ctrl, bool alt, bool win) {
    return uint32_t{(alt ? MOD_ALT : 0u) | (ctrl ? MOD_CONTROL : 0u) | (shift ? MOD_SHIFT : 0u) | (win ? MOD_WIN : 0u)};
  };
  bool shift = false, ctrl = false, alt = false, win = false;
  int key = 0;
  GetShowWndHotKey(shift, ctrl, alt, win, key);
  RegisterGlobalHotKey(QLatin1String(kHotKeyShowMainWnd), mods(shift, ctrl, alt, win), static_cast<uint32_t>(key));
  GetChangeScrHotKey(shift, ctrl, alt, win, key);
  RegisterGlobalHotKey(QLatin1String(kHotKeyCheckScreen), mods(shift, ctrl, alt, win), static_cast<uint32_t>(key));
}

ZSysSettingPage::~ZSysSettingPage() = default;
void ZSysSettingPage::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZSysSettingPage::UpdatePage() {}
void ZSysSettingPage::RefreshOptions() {}
void ZSysSettingPage::ScrollToTop() {}
QString ZSysSettingPage::GetVersionText() { return {}; }
void ZSysSettingPage::ApplyHotKey(bool, bool, bool, bool, int, ZEditUI*) {}
void ZSysSettingPage::OnHotKeyEditKey(QKeyEvent*, ZEditUI*) {}
void ZSysSettingPage::ShowHotKeyText(const sKeyFunc&, ZEditUI*) {}
void ZSysSettingPage::OnSelectChanged(ZOptionUI*) {}
void ZSysSettingPage::OnBtnClicked(ZButton*) {}
void ZSysSettingPage::OnItemSelected(ZCombUI*, int) {}
void ZSysSettingPage::InitComb_Language(ZCombUI*, std::vector<sLang>&) {}
void ZSysSettingPage::OnOpenPencheck() {}
void ZSysSettingPage::OnOpenProfeedback() {}
void ZSysSettingPage::OnAdmin() {}
void ZSysSettingPage::OnResetHotKey() {}
void ZSysSettingPage::OnUpdateLog() {}
void ZSysSettingPage::OnCheckUpdate() {}
QString ZSysSettingPage::GetSysVersion() { return GetSysVersion_Win(); }
QString ZSysSettingPage::GetSysVersion_Win() { return {}; }
void ZSysSettingPage::OnKeyDownEvent(QEvent*) {}
bool ZSysSettingPage::event(QEvent* e) { return ZControlUI::event(e); }
bool ZSysSettingPage::eventFilter(QObject* watched, QEvent* e) { return ZControlUI::eventFilter(watched, e); }

}  // namespace penpanel
