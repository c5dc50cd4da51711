#include "penpanel/widgets/desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

namespace penpanel {

QString QtDesktop::ChooseOpenFile(const QString& title, const QString& filter) {
  return QFileDialog::getOpenFileName(nullptr, title, QStringLiteral("."), filter);
}

QString QtDesktop::ChooseSaveFile(const QString& title, const QString& filter) {
  return QFileDialog::getSaveFileName(nullptr, title, QStringLiteral("."), filter);
}

bool QtDesktop::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

QPixmap QtDesktop::GrabScreen(const QRect& area) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return {};
  return primary->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

}  // namespace penpanel
