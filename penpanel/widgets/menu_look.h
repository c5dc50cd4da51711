#pragma once
// Native Qt menus (the tray's) in the colours of the current skin, so a dark
// skin has no white menu.

class QMenu;

namespace penpanel {

void SkinMenu(QMenu& menu);

}  // namespace penpanel
