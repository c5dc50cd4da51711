#include "penpanel/base/sys_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSysInfo>

#include <filesystem>

#include "foundation/sys_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/string_util.h"
#include "penpanel/base/system_backends.h"
#include "platform/core/clock.h"
#include "platform/core/system_root.h"
#include "platform/system/autostart.h"
#include "platform/system/process.h"
#include "platform/system/tablet_input.h"

namespace penpanel {

namespace {

platform::IAutoStart& AutoStartList() { return *TheSystemBackends().autoStart; }

QString EntryName(const QString& path) { return GetFileName_Win(path).remove(".exe"); }

// The entry holds a path this desktop can start: "/" separators.
std::string RealPath(const QString& path) { return QStringToStd(QString(path).replace('\\', '/')); }

}  // namespace

bool SetAutoStartEntry_Win(platform::IAutoStart& store, QString& path, bool on) {
  path.replace('/', '\\');
  const std::string name = QStringToStd(EntryName(path));
  return (on ? store.SetEntry(name, RealPath(path)) : store.RemoveEntry(name)).ok();
}

bool IsAutoStartEntry_Win(platform::IAutoStart& store, QString& path) {
  path.replace('/', '\\');
  const platform::Result<std::string> stored = store.ReadEntry(QStringToStd(EntryName(path)));
  if (!stored) return false;
  return StdToQString(*stored).replace('/', '\\').compare(path, Qt::CaseInsensitive) == 0;
}

bool SetAutoStartEntry(QString& path, bool on) { return SetAutoStartEntry_Win(AutoStartList(), path, on); }
bool IsAutoStartEntry(QString& path) { return IsAutoStartEntry_Win(AutoStartList(), path); }

void SetAutoStart(bool on) {
  QString path = GetAppFilePath();
  SetAutoStartEntry(path, on);
}

bool IsAutoStart() {
  QString path = GetAppFilePath();
  return IsAutoStartEntry(path);
}

bool IsRunAsAdmin_Win() { return platform::IsRunAsAdmin(); }
bool IsRunAsAdmin() { return IsRunAsAdmin_Win(); }
// The simulated desktop has no pointer injection.
bool IsInjectPointerSupported_Win() {
  return !TheSystemBackends().simulated && platform::CheckUinput().writable;
}
bool IsInjectPointerSupported() { return IsInjectPointerSupported_Win(); }

int GetSystemBits_Win() {
  const QString arch = QSysInfo::currentCpuArchitecture();
  return arch.contains("64") ? 64 : 32;
}
int GetSystemBits() { return GetSystemBits_Win(); }

QString IsServiceExist(platform::IServiceState& services, const QString& name) {
  return services.Exists(QStringToStd(name)) ? kServiceYes : kServiceNo;
}

bool IsServiceRunning(platform::IServiceState& services, const QString& name) {
  return services.IsRunning(QStringToStd(name));
}

bool StartServiceAndWait(platform::IServiceState& services, const QString& name) {
  const std::string service = QStringToStd(name);
  if (!services.Exists(service)) return false;
  platform::IClock& clock = platform::Clock();
  const uint64_t start = clock.TickMs();
  if (services.IsRunning(service)) return true;
  (void)services.Start(service);  // the wait below tells whether it came up
  while (!services.IsRunning(service))
    if (clock.TickMs() - start >= static_cast<uint64_t>(kServiceStartWaitMs)) return false;
  return true;
}

QString IsServiceExist(const QString& name) { return IsServiceExist(*TheSystemBackends().desktop.services, name); }
bool IsServiceRunning(const QString& name) { return IsServiceRunning(*TheSystemBackends().desktop.services, name); }
bool StartServiceAndWait(const QString& name) {
  return StartServiceAndWait(*TheSystemBackends().desktop.services, name);
}

QString GetErrorText_Win(int code) {
  const QString text = StdToQString(foundation::GetSystemErrorText(code));
  return text.startsWith("Unknown error") ? QString() : text;
}

QString GetWindowsDir() {
  // As the tool programs derive it: the user's home from $HOME when absolute.
  const QString home = qEnvironmentVariable("HOME");
  const std::filesystem::path homeDir = home.startsWith('/') ? QStringToStd(home) : std::string("/root");
  QString dir = StdToQString(platform::WindowsDir(platform::SystemRoot(), platform::IsRunAsAdmin(), homeDir).string());
  while (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
  return dir;
}

QString GetFileVersion_Win(const QString& path) { return GetFileVersionString(path, true); }

QString GetFileVersionString(const QString& path, bool fileVersion) {
  return StdToQString(foundation::GetFileVersionText(RealPath(path), fileVersion));
}

bool SetClipboardText(const QString& text) {
  // The simulated desktop keeps its clipboard in the simulation folder.
  const SystemBackends& backends = TheSystemBackends();
  if (backends.simulated) return backends.desktop.clipboard->SetText(QStringToStd(text)).ok();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->clear();
  clipboard->setText(text);
  return true;
}

QString GetParentDir_Win(QString& path) {
  path.replace('\\', '/');
  QString copy = path;
  if (copy.endsWith('/')) copy.chop(1);
  const int slash = copy.lastIndexOf('/');
  return slash < 0 ? QString() : copy.left(slash);
}

QString GetFileName_Win(const QString& path) {
  const QString copy = QString(path).replace('\\', '/');
  return copy.mid(copy.lastIndexOf('/') + 1);
}

}  // namespace penpanel
