#include "penpanel/pages/penwnd/precise_mode_wnd.h"

#include <QPointer>

namespace penpanel {

namespace {
QPointer<ZPreciseModeWnd>& Instance() {
  static QPointer<ZPreciseModeWnd> instance;
  return instance;
}
}  // namespace

ZPreciseModeWnd::ZPreciseModeWnd() { ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg); }
ZPreciseModeWnd::~ZPreciseModeWnd() { ICmdMsgHandler::Unregister(this); }

ZPreciseModeWnd* ZPreciseModeWnd::GetInstance() {
  if (!Instance()) Instance() = new ZPreciseModeWnd();
  return Instance();
}

ZPreciseModeWnd* ZPreciseModeWnd::Existing() { return Instance(); }

void ZPreciseModeWnd::ToggleShow(int level, const QString& uuid) {
  m_Level = level;
  m_Uuid = uuid;
}
bool ZPreciseModeWnd::AdjustMouseArea() { return false; }
void ZPreciseModeWnd::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZPreciseModeWnd::hideEvent(QHideEvent* e) { QWidget::hideEvent(e); }

}  // namespace penpanel
