#pragma once
// ZTray: the notification-area icon with its context menu, through which
// Penpanel lives while its window is hidden. Menu items are actions whose
// object name is the item id; a click on one is reported by that id.

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace penpanel {

class ZTray : public QObject {
  Q_OBJECT
 public:
  ZTray();
  ~ZTray() override;
  // Whether the desktop has a system tray to hold the icon right now.
  static bool IsAvailable();
  ZTray(const ZTray&) = delete;
  ZTray& operator=(const ZTray&) = delete;

  void SetIcon(const QIcon& icon);
  void SetIconFile(const QString& path);
  void SetToolTip(const QString& text);
  void AddMenuItem(const QString& itemId, const QString& text);
  void AddSeparator();
  void SetVisible(bool visible);

  // The icon itself, whose activated() signal the main window connects.
  QSystemTrayIcon* GetTrayIcon() const { return m_TrayIcon; }
  QMenu* GetMenu() const { return m_Menu; }

 signals:
  void TrayMenuItemClicked(QString itemId);

 public slots:
  // Reports the sending action's object name; called without an action, nothing.
  void OnActionTriggered();

 private:
  QSystemTrayIcon* m_TrayIcon;  // owned; no Qt parent
  QMenu* m_Menu;                // owned; no Qt parent
};

}  // namespace penpanel
