#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/panel_model.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

// The mail itself is checked with real mailboxes in the settings and link tests.
TEST(DriverCmds, MissingMailboxesFailQuietly) {
  testing_support::ScopedRuntimeDir runtime;
  InstalledModel model;
  SendDriverCmd(30);
  EnableServerAdShow(true);
  EnableServerFeedback(false);
  QueryServerLoopAds();
}

}  // namespace
}  // namespace penpanel
