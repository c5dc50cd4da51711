#include "penpanel/shell/tray.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace penpanel {

ZTray::ZTray() : m_TrayIcon(new QSystemTrayIcon()), m_Menu(new QMenu()) { m_TrayIcon->setContextMenu(m_Menu); }

ZTray::~ZTray() {
  delete m_Menu;
  delete m_TrayIcon;
}

bool ZTray::IsAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void ZTray::SetIcon(const QIcon& icon) { m_TrayIcon->setIcon(icon); }
void ZTray::SetIconFile(const QString& path) { m_TrayIcon->setIcon(QIcon(path)); }
void ZTray::SetToolTip(const QString& text) { m_TrayIcon->setToolTip(text); }

void ZTray::AddMenuItem(const QString& itemId, const QString& text) {
  auto* action = new QAction(text, m_Menu);
  action->setObjectName(itemId);
  connect(action, &QAction::triggered, this, &ZTray::OnActionTriggered);
  m_Menu->addAction(action);
}

void ZTray::AddSeparator() { m_Menu->addSeparator(); }
void ZTray::SetVisible(bool visible) { m_TrayIcon->setVisible(visible); }

void ZTray::OnActionTriggered() {
  if (auto* action = qobject_cast<QAction*>(sender())) emit TrayMenuItemClicked(action->objectName());
}

}  // namespace penpanel
