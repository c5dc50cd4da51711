#include "penpanel/driverlink/driver_cmds.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

// The mail itself is checked with real mailboxes in the settings tests.
TEST(DriverCmds, MissingMailboxesFailQuietly) {
  testing_support::ScopedRuntimeDir runtime;
  Json::Value mail(Json::objectValue);
  mail["cmd"] = 1;
  EXPECT_FALSE(SendJsonMail("H7NoSuchMail", kDriverMailViewSize, mail));
  SendDriverCmd(kCmdDriverInjectOn);
  EnableServerAdShow(true);
  EnableServerFeedback(false);
}

}  // namespace
}  // namespace penpanel
