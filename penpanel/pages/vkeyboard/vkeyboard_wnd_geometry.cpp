#include "penpanel/pages/vkeyboard/vkeyboard_wnd_geometry.h"

namespace penpanel {

sVKeyWndGeometry VKeyWndGeometryFor(int32_t, int32_t, int32_t) { return {}; }
sVKeyWndGeometry GetVKeyWndGeometry(const QString&, const QString&) { return {}; }
QPoint ClampVKeyWndPos(const QPoint& want, const QSize&, const QRect&) { return want; }

}  // namespace penpanel
