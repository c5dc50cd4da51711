#pragma once
// The process state of base a program or test installs for its lifetime when
// it runs without the application's services: the desktop backends (from the
// process environment), folders, configuration, program lists, language,
// colour and country tables and the command bus's handlers, made in this order
// and ended in reverse, as the application makes them.

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/country_table.h"
#include "penpanel/base/language.h"
#include "penpanel/base/system_backends.h"

namespace penpanel {

struct InstalledBaseState {
  InstalledSystemBackends backends;
  InstalledAppDirs dirs;
  InstalledAppCfg cfg;
  InstalledAppLists lists;
  InstalledLanguageTable language;
  InstalledColorTable colors;
  InstalledCountryTable countries;
  InstalledCmdMsgRegistry cmdHandlers;
};

}  // namespace penpanel
