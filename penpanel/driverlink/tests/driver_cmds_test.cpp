#include "penpanel/base/log_file.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/model/panel_model.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

// The mail itself is checked with real mailboxes in the settings and link tests.
TEST(DriverCmds, MissingMailboxesFailQuietly) {
  testing_support::ScopedRuntimeDir runtime;
  InstalledLogFile logFile;
  InstalledModel model;
  InstalledLocalMail mail;
  SendDriverCmd(30);
  EnableServerAdShow(true);
  EnableServerFeedback(false);
  QueryServerLoopAds();
}

}  // namespace
}  // namespace penpanel
