#include "penpanel/base/base_state.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/model/device_info.h"
#include "penpanel/model/panel_model.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace penpanel {
namespace {

// The mail itself is checked with real mailboxes in the settings and link tests.
TEST(DriverCmds, MissingMailboxesFailQuietly) {
  testing_support::ScopedRuntimeDir runtime;
  InstalledLogFile logFile;
  InstalledBaseState baseState;
  InstalledModel model;
  InstalledDriverLinkContext linkContext;
  InstalledLocalMail mail;
  SendDriverCmd(30);
  EnableServerAdShow(true);
  EnableServerFeedback(false);
  QueryServerLoopAds();
}

// Nothing is installed in this program outside a test's own helpers: no
// accessor builds its service, the device proxy included.
TEST(DriverLinkServices, EachAccessorAbortsNamingItsServiceUntilOneIsInstalled) {
  struct Accessor {
    std::function<void()> use;
    std::string message;
  };
  const Accessor accessors[] = {
      {[] { TheModel(); }, "the model is used before"},
      {[] { TheLocalMail(); }, "the local mail client is used before"},
      {[] { TheUser(); }, "the background worker \\(ZUser\\) is used before"},
      {[] { GetDriverLinkNames(); }, "the driver link's names and frame context \\(ZDriverLinkContext\\) is used before"},
      {[] { MainWindowHandle(); }, "the driver link's names and frame context \\(ZDriverLinkContext\\) is used before"},
      {[] { GetVKeyBoardList("NORVI_DEV07"); }, "the keyboard lists \\(ZVKeyBoardStore\\) is used before"},
      {[] { GetDriverLink(); }, "the device proxy \\(ZVirtualDevice\\) is used before"},
      {[] { StartDriverLink(); }, "the device proxy \\(ZVirtualDevice\\) is used before"},
  };
  for (const Accessor& a : accessors) EXPECT_DEATH(a.use(), a.message);
  EXPECT_EQ(ExistingDriverLink(), nullptr);
  StopDriverLink();  // none to stop
}

TEST(DriverLinkServices, AScopedProxyIsTheModelsLinkForItsLifetimeAndSendingNeedsNone) {
  testing_support::ScopedRuntimeDir runtime;
  InstalledLogFile logFile;
  InstalledBaseState baseState;
  InstalledModel model;
  InstalledDriverLinkContext linkContext;
  InstalledLocalMail mail;
  {
    InstalledDriverLink link;
    EXPECT_EQ(&GetDriverLink(), &link.Get());
    EXPECT_EQ(ExistingDriverLink(), &link.Get());
    EXPECT_EQ(TheModel().Link(), &link.Get());
  }
  EXPECT_EQ(ExistingDriverLink(), nullptr);
  EXPECT_EQ(TheModel().Link(), nullptr);
  // The pages outlive the proxy: without one no device is known and Penhost's mail goes nowhere.
  HandleDriverMail(Json::Value(Json::objectValue));
  QStringList list{QStringLiteral("stale")};
  GetDeviceList(list);
  EXPECT_TRUE(list.isEmpty());
  DeviceInfo info;
  EXPECT_FALSE(GetDeviceInfo(QStringLiteral("u1"), info));
  SetCurrentDeviceByRecord(info);
  // A window closed at the exit still sends once the proxy ended: no proxy is built for it.
  SendDriverCmd(30);
  SendDriverCmdParamEx(30, Json::Value(), QString());
  SendDriverMsg(QStringLiteral("ClosePenData"), Json::Value(0));
  SendCalibrateEnd();
  ExitDriver();
  EXPECT_EQ(ExistingDriverLink(), nullptr);
  EXPECT_EQ(TheModel().Link(), nullptr);
}

}  // namespace
}  // namespace penpanel
