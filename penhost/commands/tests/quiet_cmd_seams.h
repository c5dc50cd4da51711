#pragma once
// QuietCmdSeams: a stand-in for what the command handlers call beside them,
// answering every operation with "nothing" (the virtual HID output not
// connected). Tests derive from it and override what they watch.

#include <string_view>

#include "penhost/commands/cmd_seams.h"

namespace commands_test {

class QuietCmdSeams : public penhost::commands::ICmdSeams {
 public:
  void DoEKeyCfgFunc(penhost::input::ZTabletObj&, const penhost::settings::ZKeyFunc&) override {}
  void StopDialGroupSwitch(penhost::input::ZTabletObj&) override {}
  bool IsVimultiConnected() override { return false; }
  void SendTrace(std::string_view) override {}
};

}  // namespace commands_test
