#include "pencheck/checks/ink_service.h"

namespace pencheck {

bool IsWinInkServicePresent() { return true; }
bool IsWinInkServiceRunning() { return true; }
bool StartWinInkService() { return IsWinInkServiceRunning(); }

}  // namespace pencheck
