#include "penpanel/widgets/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "penpanel/widgets/paint_helpers.h"

namespace penpanel {

namespace {

// The skin's colours for Qt's own widgets; a colour the skin lacks keeps Qt's.
QPalette SkinPalette() {
  QPalette palette = QApplication::palette();
  const auto set = [&](QPalette::ColorRole role, const char* name, QPalette::ColorGroup group = QPalette::All) {
    const QColor color = SkinColor(name);
    if (color.alpha() != 0) palette.setColor(group, role, color);
  };
  set(QPalette::Window, "MainWindow_BkColor");
  set(QPalette::WindowText, "Text");
  set(QPalette::Base, "ParagraphBK");
  set(QPalette::AlternateBase, "SettingPageBK");
  set(QPalette::Text, "Text");
  set(QPalette::Button, "Btn_BK");
  set(QPalette::ButtonText, "Text");
  set(QPalette::ToolTipBase, "ParagraphBK");
  set(QPalette::ToolTipText, "Text");
  set(QPalette::PlaceholderText, "TipText");
  set(QPalette::Highlight, "Color_Norvi");
  set(QPalette::Link, "Color_Norvi");
  set(QPalette::Light, "Btn_HotBK");
  set(QPalette::Midlight, "HLine");
  set(QPalette::Mid, "Edit_BD");
  set(QPalette::Dark, "Edit_BD");
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    set(role, "TipText", QPalette::Disabled);
  palette.setColor(QPalette::All, QPalette::HighlightedText, Qt::white);
  return palette;
}

QString RunFileDialog(const QString& title, const QString& filter, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(nullptr, title, QStringLiteral("."), filter);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setPalette(SkinPalette());
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace

QString QtDesktop::ChooseOpenFile(const QString& title, const QString& filter) {
  return RunFileDialog(title, filter, QFileDialog::AcceptOpen);
}

QString QtDesktop::ChooseSaveFile(const QString& title, const QString& filter) {
  return RunFileDialog(title, filter, QFileDialog::AcceptSave);
}

bool QtDesktop::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

QPixmap QtDesktop::GrabScreen(const QRect& area) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return {};
  return primary->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

}  // namespace penpanel
