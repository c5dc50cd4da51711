#pragma once
// A device's section of the express-key store exported to and imported from a
// file of its own, with the device's on-screen keyboards. The store itself is
// the model's (penpanel/model/ekey_store.h).

#include "penpanel/model/ekey_store.h"

#include <QString>
#include <QStringList>

namespace penpanel {

bool ExportDeviceSection(const QString& modelCode, const QString& path);

struct ImportResult {
  bool ok = false;
  // The programs the imported functions would run ("AppPath", "PluginAppPath"), for the page to show.
  QStringList programs;
};
ImportResult ImportDeviceSection(const QString& modelCode, const QString& path);

}  // namespace penpanel
