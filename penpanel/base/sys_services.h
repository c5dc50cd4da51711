#pragma once
// Penpanel's system helpers beside processes: the machine-wide autostart
// entry, the administrator check, services, the processor's word size,
// version texts, error texts, the clipboard and two path-text routines.

#include <QString>

namespace platform {
class IAutoStart;
class IServiceState;
}  // namespace platform

namespace penpanel {

// Autostart entry of a program: named after its file name without ".exe".
// The caller's path gets "\" separators. False without the rights to change
// the list. The entry holds the program's real path.
bool SetAutoStartEntry_Win(platform::IAutoStart& store, QString& path, bool on);
bool IsAutoStartEntry_Win(platform::IAutoStart& store, QString& path);
// The same over the process's autostart list.
bool SetAutoStartEntry(QString& path, bool on);
bool IsAutoStartEntry(QString& path);
// For this program (GetAppFilePath).
void SetAutoStart(bool on);
bool IsAutoStart();

bool IsRunAsAdmin_Win();
bool IsRunAsAdmin();
// Penhost's injected pointer input goes through uinput: supported while this
// user can write to it (platform/system/tablet_input.h); never simulated.
bool IsInjectPointerSupported_Win();
bool IsInjectPointerSupported();
// 64 on a 64-bit processor (whatever this process is built for), else 32.
int GetSystemBits_Win();
int GetSystemBits();

inline constexpr const char* kServiceYes = "YES";
inline constexpr const char* kServiceNo = "NO";
inline constexpr int kServiceStartWaitMs = 3000;
QString IsServiceExist(platform::IServiceState& services, const QString& name);
bool IsServiceRunning(platform::IServiceState& services, const QString& name);
// Starts the service unless it runs and asks again and again, without a
// pause, until it runs (true) or kServiceStartWaitMs of the process clock
// passed (false; the request stays).
bool StartServiceAndWait(platform::IServiceState& services, const QString& name);
QString IsServiceExist(const QString& name);
bool IsServiceRunning(const QString& name);
bool StartServiceAndWait(const QString& name);

QString GetErrorText_Win(int code);  // empty when the system has no text
// The folder standing for the Windows folder ("lib" and "lib32" hold the
// Wintab library's system copies), as the tool programs have it; no trailing
// separator.
QString GetWindowsDir();
QString GetFileVersion_Win(const QString& path);
QString GetFileVersionString(const QString& path, bool fileVersion);
// Replaces the clipboard's text; GUI thread.
bool SetClipboardText(const QString& text);

// "\" becomes "/" in the caller's path, one trailing "/" goes; the part before
// the last "/" (empty when there is none).
QString GetParentDir_Win(QString& path);
// The part after the last "\" or "/"; the whole text when there is none.
QString GetFileName_Win(const QString& path);

}  // namespace penpanel
