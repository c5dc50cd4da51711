#include "penpanel/pages/keywindows/mux_func_index_wnd.h"

#include "penpanel/pages/keywindows/dial_ui.h"
#include "penpanel/widgets/label_button.h"

namespace penpanel {
namespace {
ZMuxFuncIndexWnd*& Instance() {
  static ZMuxFuncIndexWnd* instance = nullptr;
  return instance;
}
}  // namespace

ZMuxFuncIndexWnd* ZMuxFuncIndexWnd::Existing() { return Instance(); }

ZMuxFuncIndexWnd* ZMuxFuncIndexWnd::GetInstance() {
  if (!Instance()) Instance() = new ZMuxFuncIndexWnd();
  return Instance();
}

ZMuxFuncIndexWnd::ZMuxFuncIndexWnd() : QWidget(nullptr) { hide(); }
ZMuxFuncIndexWnd::~ZMuxFuncIndexWnd() {
  if (Instance() == this) Instance() = nullptr;
}
void ZMuxFuncIndexWnd::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZMuxFuncIndexWnd::OnMuxKeyDown(const Json::Value&) {}
void ZMuxFuncIndexWnd::UpdateArcs(const sMuxKeyCfg&) {}
void ZMuxFuncIndexWnd::HideIndicator() { hide(); }
void ZMuxFuncIndexWnd::OnTimeOut() {}
void ZMuxFuncIndexWnd::OnRingArcClicked(ZDialUI*, ZRingArc*) {}
void ZMuxFuncIndexWnd::InitUI() {}
void ZMuxFuncIndexWnd::MoveToCursorScreen() {}

}  // namespace penpanel
