#include "pencheck/checks/ink_service.h"

#include <memory>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "platform/core/environment.h"
#include "platform/system/service_state.h"
#include "platform/system/tablet_input.h"

namespace pencheck {
namespace {

// The services alone: the desktop's other seams (an X connection) are not needed to ask them.
std::unique_ptr<platform::IServiceState> Services() { return platform::CreateServiceState(platform::FromEnvironment()); }

}  // namespace

bool IsWinInkServicePresent() {
  const auto services = Services();
  for (const char* name : platform::kTabletInputServices)
    if (services->Exists(name)) return true;
  return false;
}

bool IsWinInkServiceRunning() {
  const auto services = Services();
  for (const char* name : platform::kTabletInputServices)
    if (services->IsRunning(name)) return true;
  return false;
}

bool StartWinInkService() {
  for (const char* name : platform::kTabletInputServices)
    if (tools::ZSys::EnsureServiceRunning(name)) return true;
  return false;
}

}  // namespace pencheck
