#include "penpanel/pages/keywindows/key_window_math.h"

#include <algorithm>

namespace penpanel {

int LabelWidthFor(int textWidth) { return std::min(textWidth + kLabelTextPadding, kLabelMaxWidth); }
LayoutRect FitLabelRect(const LayoutRect& label, const QPoint&, int) { return label; }
QPoint GetAnchorPoint(const QPoint& p, const LayoutRect&) { return p; }
LayoutRect KeyViewKeyBox(const TabletLayout&) { return {}; }
bool IsHiddenKeyFunc(uint32_t) { return false; }

}  // namespace penpanel
