#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace penpanel {
namespace {

struct Accessor {
  std::function<void()> use;
  std::string message;
};

// Nothing is installed in this program: every accessor refuses to build one.
TEST(InstalledServices, EachAccessorAbortsNamingItsServiceUntilOneIsInstalled) {
  const Accessor accessors[] = {
      {[] { TheLogFile(); }, "the log file is used before"},
      {[] { TheResPack(); }, "the resource pack \\(Res.rs\\) is used before"},
      {[] { TheDataPack(); }, "the data pack \\(data.rs\\) is used before"},
      {[] { ZCmdSender::Instance(); }, "the command bus \\(ZCmdSender\\) is used before"},
  };
  for (const Accessor& a : accessors) EXPECT_DEATH(a.use(), a.message);
  EXPECT_EQ(ZCmdSender::Existing(), nullptr);
}

TEST(InstalledServices, AScopedHelperInstallsItsOwnObjectForItsLifetimeOnly) {
  {
    InstalledResPack res;
    InstalledDataPack data;
    EXPECT_EQ(&TheResPack(), &res.Get());
    EXPECT_EQ(&TheDataPack(), &data.Get());
    EXPECT_NE(&TheResPack(), &TheDataPack());
    InstalledCmdSender bus;
    EXPECT_EQ(ZCmdSender::Existing(), &bus.Get());
  }
  EXPECT_EQ(ZCmdSender::Existing(), nullptr);
  EXPECT_DEATH(TheResPack(), "the resource pack");
  EXPECT_DEATH(TheDataPack(), "the data pack");
}

}  // namespace
}  // namespace penpanel
