#include "penpanel/widgets/menu_look.h"

#include "penpanel/base/color_table.h"

#include <QColor>
#include <QMenu>

namespace penpanel {
namespace {

QString Css(uint32_t argb) { return QColor::fromRgb(argb).name(); }

}  // namespace

void SkinMenu(QMenu& menu) {
  const CachedColors& c = Colors();
  menu.setStyleSheet(QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 4px 0; }"
                                    "QMenu::item { padding: 6px 24px; }"
                                    "QMenu::item:selected { background: %4; color: %2; }"
                                    "QMenu::separator { height: 1px; background: %3; margin: 4px 8px; }")
                         .arg(Css(c.MainWindow_BkColor), Css(c.Text), Css(c.HLine), Css(c.Btn_HotBK)));
}

}  // namespace penpanel
