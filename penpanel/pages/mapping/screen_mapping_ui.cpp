#include "penpanel/pages/mapping/screen_mapping_ui.h"

#include <QImage>

namespace penpanel {

ZScreenMappingUI::ZScreenMappingUI(QWidget* parent) : ZControlUI(parent) { Register(this, &CallHandlerOnCmdMsg); }
ZScreenMappingUI::~ZScreenMappingUI() { Unregister(this); }

void ZScreenMappingUI::SetMapping(const ScreenMapCfg& rec) { m_Cfg = rec; }
std::array<float, 4> ZScreenMappingUI::GetDisplayedTabletArea() const {
  const AreaFractions d = StoredToDisplayed(StoredTabletArea(m_Cfg), m_Cfg.RotateAngle);
  return {d.left, d.top, d.right, d.bottom};
}
void ZScreenMappingUI::ReloadDevice() {}
void ZScreenMappingUI::OnCmdMsg(QString, const CmdMsgParam&) {}
void ZScreenMappingUI::SetScreenGrabber(ScreenGrabber grabber) { m_Grabber = std::move(grabber); }
std::vector<MapRect> ZScreenMappingUI::GetScreenRects() const {
  std::vector<MapRect> out;
  for (const Screen& s : m_Screens) out.push_back(s.rect);
  return out;
}
void ZScreenMappingUI::CaptureScreens() {}
void ZScreenMappingUI::mousePressEvent(QMouseEvent*) {}
void ZScreenMappingUI::mouseReleaseEvent(QMouseEvent*) {}
void ZScreenMappingUI::mouseMoveEvent(QMouseEvent*) {}
void ZScreenMappingUI::keyPressEvent(QKeyEvent* e) { ZControlUI::keyPressEvent(e); }
void ZScreenMappingUI::paintEvent(QPaintEvent* e) { ZControlUI::paintEvent(e); }
void ZScreenMappingUI::resizeEvent(QResizeEvent* e) { ZControlUI::resizeEvent(e); }

}  // namespace penpanel
