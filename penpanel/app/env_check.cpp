#include "penpanel/app/env_check.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/log_file.h"
#include "penpanel/driverlink/virtual_device.h"
#include "platform/core/environment.h"
#include "platform/inject/inject_seams.h"

#include <QFileInfo>

namespace penpanel {

bool CheckWintabDlls() { return true; }
bool IsWinInkServicePresent() { return true; }
bool IsWinInkServiceRunning() { return true; }

bool DriverPiecesPresent(const QString& penhostPath, const platform::PenOutputCheck& output, QString& missing) {
  const QFileInfo penhost(penhostPath);
  if (!penhost.isFile() || !penhost.isExecutable()) {
    missing = QStringLiteral("no driver program at ") + penhostPath;
    return false;
  }
  if (!output.Available()) {
    missing = QStringLiteral("no pen output: /dev/uinput is not writable and the display has no XTest");
    return false;
  }
  return true;
}

bool HasVirtualHidDevice() {
  QString missing;
  const bool present = DriverPiecesPresent(GetAppDirPath() + QChar('/') + QLatin1String(kPenhostProgram),
                                           platform::CheckPenOutput(platform::FromEnvironment()), missing);
  if (!present) TheLogFile().WriteLog(QStringLiteral("driver environment: ") + missing);
  return present;
}

bool IsDriverEnvBroken() {
  return !CheckWintabDlls() || !IsWinInkServicePresent() || !IsWinInkServiceRunning() || !HasVirtualHidDevice();
}

}  // namespace penpanel
