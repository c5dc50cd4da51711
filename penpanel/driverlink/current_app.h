#pragma once
// The current application as the key configuration knows it: the model's
// current device (penpanel/model/current_device.h) with the application
// sections of its model code. GUI thread only.

#include "penpanel/model/current_device.h"

#include <QString>
#include <QStringList>

namespace penpanel {

// Stores the configured file name (or empty) and sends command 40 with the path as given.
void SetCurrentAppPath(const QString& path);
void GetCurrentApps(QStringList& out);
QString FindCurrentAppPath(const QString& path);
QString GetCurrentAppPathOfDlg(const QString& text);
QString AddCurrentApp(const QString& path);
bool RemoveCurrentApp(const QString& path);

}  // namespace penpanel
