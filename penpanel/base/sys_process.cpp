#include "penpanel/base/sys_process.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <filesystem>

#include "foundation/process_helpers.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/string_util.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/base/system_backends.h"
#include "platform/system/command_line.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"

namespace penpanel {

int GetPlatformType() { return kPlatformWindows; }

void GetProcessList_Win(std::vector<ProcessRecord>& out) {
  for (const platform::ProcessEntry& p : platform::ListProcesses()) {
    QString name = StdToQString(p.exeName).replace('\\', '/').toLower();
    if (!name.isEmpty()) out.push_back({p.pid, name});
  }
}
void GetProcessList(std::vector<ProcessRecord>& out) { GetProcessList_Win(out); }

QString GetProcessPath_Win(uint32_t pid) { return StdToQString(platform::GetProcessImagePath(pid)); }
QString GetProcessPath(uint32_t pid) { return GetProcessPath_Win(pid); }

QString GetForegroundAppPath_Win() {
  platform::IForegroundWindows& windows = *TheSystemBackends().desktop.foreground;
  const platform::DesktopWindowId window = windows.GetForegroundWindow();
  return window ? StdToQString(windows.GetWindowProcessPath(window)) : QString();
}
QString GetForegroundAppPath() { return GetForegroundAppPath_Win().replace('/', '\\'); }

bool ForceForegroundWindow_Win(QWidget* window) {
  if (!window) return false;
  window->raise();
  window->activateWindow();
  return true;
}
bool ForceForegroundWindow(QWidget* window) { return ForceForegroundWindow_Win(window); }

WId GetFocusWindowHandle() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->winId() : 0;
}

void KillProcessByName(const QString& exeName) {
  const QString wanted = exeName.toLower();
  for (const platform::ProcessEntry& p : platform::ListProcesses())
    if (StdToQString(p.exeName).toLower() == wanted) (void)platform::KillProcess(p.pid);
}

bool RunProgram_Win(const QString& path, const QString& arguments, int show, bool elevated) {
  QString file = path;
  const QString folder = GetParentDir_Win(file);  // also gives `file` "/" separators
  if (!QFileInfo(file).isFile()) return false;
  std::error_code ec;
  std::filesystem::current_path(QStringToStd(folder), ec);
  const std::vector<std::string> args = platform::SplitCommandLine(QStringToStd(arguments));
  if (!elevated) return foundation::StartProcess(QStringToStd(file), args);
  const platform::Result<int> started = platform::SpawnElevated(QStringToStd(file), args);
  if (!started) TheLogFile().WriteLog(QStringLiteral("elevated start skipped: ") + StdToQString(started.error().Text()));
  return started.ok();
}
bool RunProgram(const QString& path, const QString& arguments, int show, bool elevated) {
  return RunProgram_Win(path, arguments, show, elevated);
}

namespace {
bool StartDetachedShown(const QString& path, const QStringList& arguments, platform::StartShow show) {
  const QString file = QString(path).replace('\\', '/');
  if (!QFileInfo(file).isFile()) return false;
  std::vector<std::string> args;
  for (const QString& a : arguments) args.push_back(QStringToStd(a));
  return foundation::StartProcess(QStringToStd(file), args, nullptr, show);
}
}  // namespace

bool StartDetached(const QString& path, const QStringList& arguments) {
  return StartDetachedShown(path, arguments, platform::StartShow::kDefault);
}

bool StartDetachedMaximized(const QString& path, const QStringList& arguments) {
  return StartDetachedShown(path, arguments, platform::StartShow::kMaximized);
}

QString RunCommandCapture(const QString& commandLine, QString& errorText) {
  std::vector<std::string> args = platform::SplitCommandLine(QStringToStd(commandLine));
  errorText.clear();
  if (args.empty()) return {};
  QProcess process;
  QStringList rest;
  for (size_t i = 1; i < args.size(); ++i) rest << StdToQString(args[i]);
  process.start(StdToQString(args[0]), rest, QIODevice::ReadWrite);
  if (!process.waitForStarted(kCommandCaptureTimeoutMs)) return {};
  process.closeWriteChannel();
  if (!process.waitForFinished(kCommandCaptureTimeoutMs)) {
    process.kill();
    process.waitForFinished(kCommandCaptureTimeoutMs);
  }
  QByteArray out = process.readAllStandardOutput();
  const int zero = out.indexOf('\0');
  if (zero >= 0) out.truncate(zero);
  errorText = QString::fromUtf8(process.readAllStandardError());
  return QString::fromLatin1(out);
}

bool IsProcessPathRunning(QString& path) {
  path.replace('\\', '/');
  for (const platform::ProcessEntry& p : platform::ListProcesses()) {
    QString running = GetProcessPath_Win(p.pid).replace('\\', '/');
    if (!running.isEmpty() && running.compare(path, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void GetModuleList(uint32_t pid, std::vector<ModuleRecord>& out) {
  for (const platform::ModuleEntry& m : platform::ListProcessModules(pid))
    out.push_back({pid, StdToQString(m.name), StdToQString(m.path)});
}

}  // namespace penpanel
