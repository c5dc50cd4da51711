#pragma once
// The settings application's main body: every process-wide service in its
// order, the single-instance decision with its hand-over to the running
// instance, the driver environment check, the main window and the event loop.

#include "penpanel/base/installed_service.h"
#include "penpanel/base/lock_obj.h"
#include "protocol/mailboxes.h"

class QString;

namespace penpanel {

class AppServices;

inline constexpr int kCmdHandOver = protocol::kCmdCfgAppShowWnd;
inline constexpr const char* kInstanceLockSuffix = "_MainUIWnd";
// Beside the data folder: one brand folder below the data home.
inline constexpr const char* kLogSubFolder = "/NORVI/Log";
inline constexpr const char* kPencheckArgument = "[silent=1]";

// What the start-up keeps for the application's life (the installed one).
struct StartupState {
  int skin = 0;           // the skin chosen at start: 0 light, any other value dark
  ZLockObj instanceLock;  // held by the first instance
};
void InstallStartupState(StartupState* state);
using InstalledStartupState = ScopedService<StartupState, &InstallStartupState>;

int RunPenpanel(int argc, char** argv);

// Opens the log file of this start in `folder` (made if need be).
void OpenAppLog(const QString& folder);
// The process-wide services in their start-up order: packs, configuration,
// settings, skin, languages, the tablet tables, EKeySetting.dt, plug-ins and
// keyboards; AppServices' construction calls it. False when Res.rs cannot be
// opened (logged).
bool LoadAppServices();
// What the exit ends before the main window goes: keyboards, the device proxy
// of `services`, picture downloads and the single-instance windows.
void EndAppServices(AppServices& services);

// The skin the start-up chose: 0 light, any other value dark.
int GetAppSkin();

}  // namespace penpanel
