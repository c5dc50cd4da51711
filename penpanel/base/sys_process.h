#pragma once
// Penpanel's view of processes and programs: the running processes, their
// paths and modules, ending them by name, starting programs and capturing a
// command's output, the foreground window. Each operation has its Windows
// form (`..._Win`), the one this suite builds; the portable name forwards.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace penpanel {

inline constexpr int kPlatformWindows = 1;
// The value on which callers choose their Windows branch.
int GetPlatformType();

struct ProcessRecord {
  uint32_t pid = 0;
  QString name;  // executable file name, "\" as "/", lower-cased
};

struct ModuleRecord {
  uint32_t pid = 0;
  QString name;
  QString path;
};

void GetProcessList_Win(std::vector<ProcessRecord>& out);  // appends
void GetProcessList(std::vector<ProcessRecord>& out);
QString GetProcessPath_Win(uint32_t pid);  // empty on any failure
QString GetProcessPath(uint32_t pid);
QString GetForegroundAppPath_Win();
// The same with every "/" replaced by "\".
QString GetForegroundAppPath();
// Raises and activates the window; false for none.
bool ForceForegroundWindow_Win(QWidget* window);
bool ForceForegroundWindow(QWidget* window);
// Native handle of the application's focus widget; 0 when there is none. GUI thread.
WId GetFocusWindowHandle();
// Ends every process of that executable name (letter case ignored) and
// returns when they were signalled; the outcome is not reported.
void KillProcessByName(const QString& exeName);

inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;
// Makes the program's folder the process's current folder (it stays so) and
// starts the program with `arguments` split as a command line. An elevated
// start follows platform::SpawnElevated (as it is, or through pkexec); when
// that is not possible the log says why and the result is false.
bool RunProgram_Win(const QString& path, const QString& arguments, int show, bool elevated);
bool RunProgram(const QString& path, const QString& arguments, int show, bool elevated);
bool StartDetached(const QString& path, const QStringList& arguments);
// The same, asking the program to show its first window maximised.
bool StartDetachedMaximized(const QString& path, const QStringList& arguments);

inline constexpr int kCommandCaptureTimeoutMs = 30000;
// Runs the command line (no shell), waits at most kCommandCaptureTimeoutMs,
// returns its output read as Latin-1 up to the first NUL and puts its error
// output (UTF-8) into `errorText`. A command still running is ended.
QString RunCommandCapture(const QString& commandLine, QString& errorText);

// Turns "\" into "/" in the caller's path; true when a running process's
// path equals it ignoring case.
bool IsProcessPathRunning(QString& path);
void GetModuleList(uint32_t pid, std::vector<ModuleRecord>& out);  // appends

}  // namespace penpanel
