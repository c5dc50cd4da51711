#pragma once
// The process state of base a program or test installs for its lifetime when
// it runs without the application's services: folders, configuration, program
// lists, language and colour tables and the command bus's handlers, made in
// this order and ended in reverse, as the application makes them.

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"

namespace penpanel {

struct InstalledBaseState {
  InstalledAppDirs dirs;
  InstalledAppCfg cfg;
  InstalledAppLists lists;
  InstalledLanguageTable language;
  InstalledColorTable colors;
  InstalledCmdMsgRegistry cmdHandlers;
};

}  // namespace penpanel
