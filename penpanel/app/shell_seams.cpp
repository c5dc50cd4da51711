#include "penpanel/app/shell_seams.h"

#include "penpanel/base/log_file.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace penpanel {

AppTray::AppTray() : m_Menu(std::make_unique<QMenu>()), m_Icon(std::make_unique<QSystemTrayIcon>()) {
  m_Icon->setContextMenu(m_Menu.get());
  connect(m_Icon.get(), &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) { emit Activated(static_cast<int>(reason)); });
}

AppTray::~AppTray() = default;

void AppTray::AddMenuItem(const QString& id, const QString& text) {
  QAction* action = m_Menu->addAction(text);
  action->setObjectName(id);
  connect(action, &QAction::triggered, this, [this, action] { emit TrayMenuItemClicked(action->objectName()); });
}

void AppTray::SetIcon(const QIcon& icon, const QString& name) {
  m_Icon->setIcon(icon);
  if (name != m_IconName) TheLogFile().WriteLog(QStringLiteral("tray icon ") + name);
  m_IconName = name;
}

void AppTray::SetToolTip(const QString& text) { m_Icon->setToolTip(text); }

void AppTray::SetVisible(bool visible) { m_Icon->setVisible(visible); }

void AppTray::PopUpMenu(const QPoint& at) { m_Menu->popup(at); }

HotKeyRelay* HotKeySource() {
  static HotKeyRelay source;
  return &source;
}

bool RegisterAppHotKey(const QString& name, int modifiers, int virtualKey) {
  TheLogFile().WriteLog(QStringLiteral("hot key %1 not registered: no hot-key service").arg(name));
  return false;
}

bool VerifyUpdatePackage(const QString& path, QString& verified) {
  TheLogFile().WriteLog(QStringLiteral("update package not started: no signature check available for ") + path);
  return false;
}

void InitPlugins() {}

}  // namespace penpanel
