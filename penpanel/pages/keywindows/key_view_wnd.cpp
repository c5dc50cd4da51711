#include "penpanel/pages/keywindows/key_view_wnd.h"

namespace penpanel {
namespace {
ZKeyViewWnd*& Instance() {
  static ZKeyViewWnd* instance = nullptr;
  return instance;
}
}  // namespace

ZKeyViewWnd* ZKeyViewWnd::Existing() { return Instance(); }

ZKeyViewWnd* ZKeyViewWnd::GetInstance() {
  if (!Instance()) Instance() = new ZKeyViewWnd();
  return Instance();
}
ZKeyViewWnd::ZKeyViewWnd() : QWidget(nullptr) { hide(); }
ZKeyViewWnd::~ZKeyViewWnd() {
  if (Instance() == this) Instance() = nullptr;
}
void ZKeyViewWnd::ShowKeyView(const QString&, const QString&, int) {}
void ZKeyViewWnd::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZKeyViewWnd::Rebuild() {}
void ZKeyViewWnd::OnClicked(ZButton*) {}
void ZKeyViewWnd::OnSelectChanged(ZOptionUI*) {}
void ZKeyViewWnd::OnTimeOut() {}
void ZKeyViewWnd::mousePressEvent(QMouseEvent*) {}
void ZKeyViewWnd::mouseReleaseEvent(QMouseEvent*) {}
void ZKeyViewWnd::mouseMoveEvent(QMouseEvent*) {}
void ZKeyViewWnd::InitUI() {}
void ZKeyViewWnd::BuildItems(const TabletLayout&, const QRect&) {}
void ZKeyViewWnd::SelectPressedKey() {}

}  // namespace penpanel
