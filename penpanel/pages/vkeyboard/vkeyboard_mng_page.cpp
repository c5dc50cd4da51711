#include "penpanel/pages/vkeyboard/vkeyboard_mng_page.h"

namespace penpanel {
namespace {
ZVKeyBoardMngPage* g_Instance = nullptr;
}  // namespace

QString CutVKeyBoardName(const QString& text, int (*)(const QString&)) { return text; }

ZVKeyBoardMngPage::ZVKeyBoardMngPage(QWidget* parent) : ZControlUI(parent) {
  setObjectName(QStringLiteral("ZVKeyBoardMngPage"));
  g_Instance = this;
}
ZVKeyBoardMngPage::~ZVKeyBoardMngPage() {
  if (g_Instance == this) g_Instance = nullptr;
}
ZVKeyBoardMngPage* ZVKeyBoardMngPage::Instance() { return g_Instance; }
void ZVKeyBoardMngPage::RefreshVKeyBoardList(const QString&) {}
void ZVKeyBoardMngPage::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZVKeyBoardMngPage::OnClicked(ZButton*) {}
void ZVKeyBoardMngPage::OnSelectChanged(ZOptionUI*) {}
void ZVKeyBoardMngPage::OnTextChanged(ZEditUI*, QString) {}
void ZVKeyBoardMngPage::OnSizeChanged(ZSliderUI*, int) {}
void ZVKeyBoardMngPage::OnTransparencyChanged(ZSliderUI*, int) {}
bool ZVKeyBoardMngPage::eventFilter(QObject* watched, QEvent* e) { return ZControlUI::eventFilter(watched, e); }

}  // namespace penpanel
