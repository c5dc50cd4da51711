#pragma once
// Where the backup flows ask for a file: Qt's file dialogs unless a test
// puts its own answers in place.

#include <QString>

#include <functional>

namespace penpanel {

struct BackupFileChooser {
  std::function<QString(const QString& filter)> saveFileName;
  std::function<QString(const QString& filter)> openFileName;
};

// Null members fall back to the dialogs.
void SetBackupFileChooser(const BackupFileChooser& chooser);
QString ChooseBackupSaveFile(const QString& filter);
QString ChooseBackupOpenFile(const QString& filter);

}  // namespace penpanel
