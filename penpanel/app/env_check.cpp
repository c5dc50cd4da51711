#include "penpanel/app/env_check.h"

#include "foundation/identity.h"
#include "foundation/sys_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/string_util.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/driverlink/virtual_device.h"
#include "platform/core/environment.h"
#include "platform/core/system_root.h"
#include "platform/system/process_list.h"
#include "platform/system/service_state.h"
#include "platform/system/tablet_input.h"

#include <QFileInfo>

#include <memory>

namespace penpanel {
namespace {

bool Simulated() { return platform::FromEnvironment().simDir.has_value(); }

QString MarkedVersion(const QString& path) { return StdToQString(foundation::GetMarkedFileVersion(QStringToStd(path))); }

// The services as this process's environment has them at the time of the check.
std::unique_ptr<platform::IServiceState> Services() { return platform::CreateServiceState(platform::FromEnvironment()); }

void Note(const QString& line) { TheLogFile().WriteLog(QStringLiteral("driver environment: ") + line); }

bool CopyPasses(const QString& path, const QString& reference) {
  if (!QFileInfo(path).isFile()) {
    Note(path + QStringLiteral(" is missing"));
    return false;
  }
  if (reference.isEmpty() || MarkedVersion(path) != reference) {
    Note(path + QStringLiteral(" carries version \"") + MarkedVersion(path) + QStringLiteral("\", want \"") + reference +
         QChar('"'));
    return false;
  }
  return true;
}

}  // namespace

bool CheckWintabCopies(const QString& reference, const QString& windowsDir, int bits) {
  const QString version = MarkedVersion(reference);
  const QString lib = QLatin1String(foundation::kWintabLibName);
  if (bits == 64 && !CopyPasses(windowsDir + QStringLiteral("/lib32/") + lib, version)) return false;
  return CopyPasses(windowsDir + QStringLiteral("/lib/") + lib, version);
}

QString InstallationWindowsDir(uint32_t programOwner, uint32_t self) {
  if (programOwner == self) return GetWindowsDir();
  return StdToQString(platform::WindowsDir(platform::SystemRoot(), true, {}).string());
}

bool CheckWintabDlls() {
  if (Simulated()) return true;
  const QString windowsDir = InstallationWindowsDir(QFileInfo(GetAppDirPath()).ownerId(), platform::CurrentUid());
  return CheckWintabCopies(GetAppDirPath() + QChar('/') + QLatin1String(kWintabReferenceCopy), windowsDir,
                           GetSystemBits());
}

bool IsWinInkServicePresent() {
  if (Simulated()) return true;
  const auto services = Services();
  QString answer;
  for (const char* name : platform::kTabletInputServices) {
    answer = IsServiceExist(*services, QLatin1String(name));
    if (answer != QLatin1String(kServiceNo)) break;
  }
  if (answer != QLatin1String(kServiceYes)) Note(QStringLiteral("no tablet input service (uinput)"));
  return answer == QLatin1String(kServiceYes);
}

bool IsWinInkServiceRunning() {
  if (Simulated()) return true;
  const auto services = Services();
  for (const char* name : platform::kTabletInputServices)
    if (IsServiceRunning(*services, QLatin1String(name))) return true;
  Note(QStringLiteral("the tablet input service does not run: ") +
       StdToQString(platform::CheckUinput().problem));
  return false;
}

bool HasVirtualHidDevice() {
  if (Simulated()) {
    const QFileInfo penhost(GetAppDirPath() + QChar('/') + QLatin1String(kPenhostProgram));
    if (penhost.isFile() && penhost.isExecutable()) return true;
    Note(QStringLiteral("no driver program at ") + penhost.filePath());
    return false;
  }
  const platform::VirtualHidState state = platform::CheckVirtualHid(foundation::kUdevRuleName);
  if (state.rule.empty()) Note(QStringLiteral("the udev rule ") + QLatin1String(foundation::kUdevRuleName) +
                               QStringLiteral(" is in no rule folder"));
  return state.Present();
}

bool IsDriverEnvBroken() {
  return !CheckWintabDlls() || !IsWinInkServicePresent() || !IsWinInkServiceRunning() || !HasVirtualHidDevice();
}

}  // namespace penpanel
