// The notices a tablet's key functions send the settings application: their
// members, and the dial-group display that notice 263 toggles.

#include "penhost/keys/cfg_wnd_notices.h"

#include <gtest/gtest.h>

#include "foundation/json_helpers.h"

namespace pk = penhost::keys;

namespace {

// Collects each notice as compact JSON instead of sending it. The send callback writes to `sent`,
// which is declared before `notices` and so exists first.
class CfgWndNoticesTest : public ::testing::Test {
 protected:
  // Empties the list as well, so each call returns only the notices since the one before, one per
  // line.
  std::string Take() {
    std::string all;
    for (const std::string& n : sent) all += n + "\n";
    sent.clear();
    return all;
  }
  std::vector<std::string> sent;
  pk::ZCfgWndNotices notices{"/dev/hidraw3_DEV02", [] { return std::string("/usr/bin/krita"); },
                             [this](int cmd, const Json::Value& param) {
                               sent.push_back(foundation::json::ToCompact(pk::MakeNotice(cmd, param)));
                             }};
};

// Numbers 271 and 272 take no path: 271 fills in the current application from the callback, 272
// has no appPath at all, and 265 has no param. Members appear sorted by name, capitals before
// small letters, whatever order they were set in.
TEST_F(CfgWndNoticesTest, MembersPerNotice) {
  notices.PostShowEKeysValue("/a");
  notices.PostShowCfgWnd();
  notices.PostHKeyIndex("/a", 3);
  notices.PostKeyGroupNum("/a", 2);
  notices.PostVKeyBoardNum("/a", 1);
  notices.PostHKeyNum(5);
  notices.PostPreciseV(9);
  notices.PostShowState("/a", true);
  notices.PostShowState("/a", false);
  EXPECT_EQ(Take(),
            R"({"cmd":264,"param":{"UUID":"/dev/hidraw3_DEV02","appPath":"/a"}}
{"cmd":265}
{"cmd":266,"param":{"HKeyIndex":3,"UUID":"/dev/hidraw3_DEV02","appPath":"/a"}}
{"cmd":269,"param":{"KeyGroupNum":2,"UUID":"/dev/hidraw3_DEV02","appPath":"/a"}}
{"cmd":270,"param":{"UUID":"/dev/hidraw3_DEV02","VKeyBoardNum":1,"appPath":"/a"}}
{"cmd":271,"param":{"HKeyNum":5,"UUID":"/dev/hidraw3_DEV02","appPath":"/usr/bin/krita"}}
{"cmd":272,"param":{"PreciseV":9,"UUID":"/dev/hidraw3_DEV02"}}
{"cmd":276,"param":{"UUID":"/dev/hidraw3_DEV02","appPath":"/a"}}
{"cmd":275,"param":{"UUID":"/dev/hidraw3_DEV02","appPath":"/a"}}
)");
}

TEST_F(CfgWndNoticesTest, DialGroupDisplayToggles) {
  int dial = 0;
  notices.PostMKeyShow(0);
  // Asking for another dial moves the display to it: dial 1 is shown without a "show" 0 for dial
  // 0.
  notices.PostMKeyShow(1);
  EXPECT_TRUE(notices.DialGroupSwitch(dial));
  EXPECT_EQ(dial, 1);
  // The same dial again hides the display, and the query then reports kNoDial.
  notices.PostMKeyShow(1);
  EXPECT_FALSE(notices.DialGroupSwitch(dial));
  EXPECT_EQ(dial, pk::kNoDial);
  notices.PostMKeyShow(0);
  // Stopping ends the display silently, which is why the expected text has four notices and none
  // for this call.
  notices.StopDialGroupSwitch();
  EXPECT_FALSE(notices.DialGroupSwitch(dial));
  const std::string prefix = R"({"cmd":263,"param":{"UUID":"/dev/hidraw3_DEV02","appPath":"/usr/bin/krita",)";
  EXPECT_EQ(Take(), prefix + R"("mkeyNum":0,"show":1}}
)" + prefix + R"("mkeyNum":1,"show":1}}
)" + prefix + R"("mkeyNum":1,"show":0}}
)" + prefix + R"("mkeyNum":0,"show":1}}
)");
}

}  // namespace
