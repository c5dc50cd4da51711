#pragma once
// The "key-group index received" flag: the device detail page clears it
// before it asks Penhost for the current key group, the express-key page sets
// it when Penhost's answer names a group key. The application owns the flag
// and installs it while it lives; the functions abort while none is. GUI thread.

#include "penpanel/base/installed_service.h"

namespace penpanel {

struct KeyGroupFlag {
  bool received = false;
};
void InstallKeyGroupFlag(KeyGroupFlag* flag);
using InstalledKeyGroupFlag = ScopedService<KeyGroupFlag, &InstallKeyGroupFlag>;

bool IsKeyGroupIndexReceived();
void SetKeyGroupIndexReceived(bool received);

}  // namespace penpanel
