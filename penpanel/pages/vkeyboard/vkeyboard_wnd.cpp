#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"

namespace penpanel {

ZVKeyBoardWnd::ZVKeyBoardWnd() = default;
ZVKeyBoardWnd::~ZVKeyBoardWnd() = default;
void ZVKeyBoardWnd::ShowVKeyBoard(const QString&, const QString&, bool, int, bool) {}
void ZVKeyBoardWnd::ApplyTransparency(const QString&, const QString&, int) {}
bool ZVKeyBoardWnd::IsVKeyBoardVisible(const QString&, const QString&) { return false; }
bool ZVKeyBoardWnd::IsAnyWndVisible() { return false; }
void ZVKeyBoardWnd::HideAllWnds() {}
void ZVKeyBoardWnd::CloseAllWnds() {}
ZVKeyBoardWnd* ZVKeyBoardWnd::FindWnd(const QString&, const QString&) { return nullptr; }
void ZVKeyBoardWnd::ShowWnd(const QString&, const QString&, bool, int, bool) {}
void ZVKeyBoardWnd::UpdateOpacity(const QString&, const QString&, int) {}
void ZVKeyBoardWnd::RebuildKeys() {}
void ZVKeyBoardWnd::UpdateButtonsHoverState() {}
void ZVKeyBoardWnd::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZVKeyBoardWnd::OnClicked(ZButton*) {}
void ZVKeyBoardWnd::OnEKeyUIClicked(ZButton*) {}
void ZVKeyBoardWnd::OnRingArcClicked(ZRingUI*, ZRingArc*) {}
void ZVKeyBoardWnd::OnTimeOut() {}
void ZVKeyBoardWnd::HideWnd() {}
void ZVKeyBoardWnd::PostVisibleStatuMsg() {}
void ZVKeyBoardWnd::mousePressEvent(QMouseEvent*) {}
void ZVKeyBoardWnd::mouseReleaseEvent(QMouseEvent*) {}
void ZVKeyBoardWnd::mouseMoveEvent(QMouseEvent*) {}

}  // namespace penpanel
