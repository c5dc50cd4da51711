/*
 * Asks for a backup file name through a replaceable function when one is set, otherwise through
 * Qt's file dialogs.
 */
#include "penpanel/pages/devsettings/backup_file_chooser.h"

#include <QFileDialog>

namespace penpanel {
namespace {
BackupFileChooser& Chooser() {
  static BackupFileChooser chooser;
  return chooser;
}
}  // namespace

// Replaces both functions at once, for the whole process; an empty struct brings the dialogs back.
void SetBackupFileChooser(const BackupFileChooser& chooser) { Chooser() = chooser; }

QString ChooseBackupSaveFile(const QString& filter) {
  if (Chooser().saveFileName) return Chooser().saveFileName(filter);
  return QFileDialog::getSaveFileName(nullptr, QString(), QStringLiteral("."), filter);
}

QString ChooseBackupOpenFile(const QString& filter) {
  if (Chooser().openFileName) return Chooser().openFileName(filter);
  return QFileDialog::getOpenFileName(nullptr, QString(), QStringLiteral("."), filter);
}

}  // namespace penpanel
