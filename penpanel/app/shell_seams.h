#pragma once
// What the main window and the start-up use of the tray, the global hot keys,
// the plug-ins and the update package check: the least each needs, in one
// place, so the services behind them can change without touching the callers.

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace penpanel {

// The notification-area icon with its menu; the icon's name is kept for the log.
class AppTray : public QObject {
  Q_OBJECT
 public:
  AppTray();
  ~AppTray() override;
  void AddMenuItem(const QString& id, const QString& text);
  void SetIcon(const QIcon& icon, const QString& name);
  QString IconName() const { return m_IconName; }
  void SetToolTip(const QString& text);
  void SetVisible(bool visible);
  void PopUpMenu(const QPoint& at);

 signals:
  void TrayMenuItemClicked(QString id);
  // QSystemTrayIcon::ActivationReason as its number.
  void Activated(int reason);

 private:
  std::unique_ptr<QMenu> m_Menu;
  std::unique_ptr<QSystemTrayIcon> m_Icon;
  QString m_IconName;
};

// Emits HotKeyActivated(name) for every registered hot key pressed.
class HotKeyRelay : public QObject {
  Q_OBJECT
 signals:
  void HotKeyActivated(QString name);
};
HotKeyRelay* HotKeySource();
// Modifiers: Alt 1, Ctrl 2, Shift 4, Win 8; the key is a virtual-key code.
bool RegisterAppHotKey(const QString& name, int modifiers, int virtualKey);

// Checks a downloaded setup package before it is started. True only when it
// is the publisher's; `verified` then holds the path of the checked copy to start.
bool VerifyUpdatePackage(const QString& path, QString& verified);

// The plug-in folders, read once at start-up.
void InitPlugins();

}  // namespace penpanel
