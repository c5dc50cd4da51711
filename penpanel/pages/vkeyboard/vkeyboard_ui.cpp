#include "penpanel/pages/vkeyboard/vkeyboard_ui.h"

#include "penpanel/pages/vkeyboard/ring_ui.h"
#include "penpanel/widgets/option_ui.h"

namespace penpanel {

QString MakeKeyItemName(const QString& prefix, int index) {
  return QStringLiteral("%1_%2").arg(prefix).arg(index);
}

ZVKeyBoardUI::ZVKeyBoardUI(const QString& guid) : m_Guid(guid) {}
ZVKeyBoardUI::~ZVKeyBoardUI() = default;
void ZVKeyBoardUI::OnCmdMsg(QString, const CmdMsgParam&) {}
ZOptionUI* ZVKeyBoardUI::FindKeyItem(int) const { return nullptr; }
void ZVKeyBoardUI::OnEKeyUIClicked(ZButton*) {}
void ZVKeyBoardUI::OnRingArcClicked(ZRingUI*, ZRingArc*) {}

}  // namespace penpanel
