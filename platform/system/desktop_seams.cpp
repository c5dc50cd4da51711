#include "platform/system/desktop_seams.h"

#include "platform/core/environment.h"
#include "platform/system/linux/linux_desktop.h"
#include "platform/system/sim/sim_desktop.h"

namespace platform {

std::unique_ptr<IForegroundWindows> CreateForegroundWindows(const Environment& env) {
  if (env.simDir) return CreateSimForegroundWindows(*env.simDir);
  return CreateX11ForegroundWindows();
}

std::unique_ptr<IClipboard> CreateClipboard(const Environment& env) {
  if (env.simDir) return CreateSimClipboard(*env.simDir);
  return CreateX11Clipboard();
}

std::unique_ptr<IServiceState> CreateServiceState(const Environment& env) {
  if (env.simDir) return CreateSimServiceState(*env.simDir);
  return CreateProcServiceState();
}

DesktopSeams CreateDesktopSeams(const Environment& env) {
  DesktopSeams seams;
  seams.foreground = CreateForegroundWindows(env);
  seams.clipboard = CreateClipboard(env);
  seams.services = CreateServiceState(env);
  return seams;
}

DesktopSeams& Desktop() {
  static DesktopSeams seams = CreateDesktopSeams(FromEnvironment());
  return seams;
}

}  // namespace platform
