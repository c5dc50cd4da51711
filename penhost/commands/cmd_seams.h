#pragma once
// ICmdSeams: what the command handlers call of subsystems built beside them
// (key functions, dial-group switching, the virtual HID output, the Wintab
// trace feed). The composition root fills every one.

#include "penhost/settings/key_func.h"

#include <string_view>

namespace penhost::input {
class ZTabletObj;
}

namespace penhost::commands {

class ICmdSeams {
 public:
  virtual ~ICmdSeams() = default;

  // Command 32: runs `func` once, as a click, for `tablet` (under the tablet-map lock).
  virtual void DoEKeyCfgFunc(input::ZTabletObj& tablet, const settings::ZKeyFunc& func) = 0;
  // Command 39: dial-group switching off for `tablet` (flag 0, dial -1).
  virtual void StopDialGroupSwitch(input::ZTabletObj& tablet) = 0;
  // Command 42: both device handles of the virtual HID output are open.
  virtual bool IsVimultiConnected() = 0;
  // A plain text line for the Wintab monitor window, when one was found.
  virtual void SendTrace(std::string_view text) = 0;
};

}  // namespace penhost::commands
