// The message filter: the copied-data acceptance rule, the text taken from
// the sender, Penhost's commands turned into bus messages and device changes,
// and the mouse-move and activation messages.

#include "penpanel/app/native_msg.h"
#include "penpanel/app/tests/app_fixture.h"
#include "penpanel/app/tests/test_services.h"
#include "penpanel/app/app_services.h"

#include "foundation/identity.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/virtual_device.h"

#include <cstring>
#include <string>

namespace penpanel::testing {
namespace {

// No window stands behind this value; the tests only need a handle that can be matched or missed,
// as with kMain + 1.
constexpr platform::WindowHandle kMain = 0x1234'00000001;
constexpr int kPenhostPid = 4242;

class NativeMsgTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetMainWndHandle(kMain);
  }
  void TearDown() override {
    SetMainWndHandle(0);
    AppTest::TearDown();
  }
};

TEST_F(NativeMsgTest, CopiedDataIsAcceptedOnlyWhenEveryConditionHolds) {
  const char text[] = R"({"cmd":278})";
  // The length counts the closing NUL: 11 characters of JSON make 12 bytes.
  const platform::CopyData good{foundation::kCopyKindToCfgWnd, sizeof text, text, kPenhostPid};
  // Each refused row departs from the first in one respect, so a failure names the condition that
  // is no longer checked. `believed` is the process id the sender must have, and -1 means that no
  // Penhost was started.
  struct Case {
    const char* name;
    platform::WindowHandle target;
    uint64_t wParam;
    platform::CopyData data;
    int believed;
    bool accepted;
  } cases[] = {
      {"all right", kMain, foundation::kSuiteMarker, good, kPenhostPid, true},
      {"another window", kMain + 1, foundation::kSuiteMarker, good, kPenhostPid, false},
      {"no main window yet", 0, foundation::kSuiteMarker, good, kPenhostPid, false},
      {"wrong marker", kMain, foundation::kSuiteMarker + 1, good, kPenhostPid, false},
      {"wrong kind", kMain, foundation::kSuiteMarker, {foundation::kCopyKindTraceText, sizeof text, text, kPenhostPid},
       kPenhostPid, false},
      {"no data", kMain, foundation::kSuiteMarker, {foundation::kCopyKindToCfgWnd, 0, nullptr, kPenhostPid},
       kPenhostPid, false},
      {"another process", kMain, foundation::kSuiteMarker, {foundation::kCopyKindToCfgWnd, sizeof text, text, 77},
       kPenhostPid, false},
      {"no Penhost started", kMain, foundation::kSuiteMarker, good, -1, false},
  };
  // The function returns the reason for a refusal, so an empty text means accepted.
  for (const Case& c : cases)
    EXPECT_EQ(CopyDataRefusal(c.target, c.wParam, c.data, c.believed).empty(), c.accepted) << c.name;
}

TEST_F(NativeMsgTest, TextStopsAtItsNulOrAtItsLength) {
  // The array has 18 bytes, but the text ends at the NUL after the first 9; the rest must not
  // reach the JSON parser.
  const char withNul[] = "{\"cmd\":0}\0garbage";
  EXPECT_EQ(CopyDataText({0, sizeof withNul, withNul, 0}), R"({"cmd":0})");
  // With no NUL in the data the length is the only bound: 2 of the 4 bytes are taken, and "xy" is
  // left alone.
  const char noNul[] = {'{', '}', 'x', 'y'};
  EXPECT_EQ(CopyDataText({0, 2, noNul, 0}), "{}");
  EXPECT_EQ(CopyDataText({0, 0, nullptr, 0}), "");
}

TEST_F(NativeMsgTest, PenhostCommandsBecomeBusMessages) {
  // This command and 280 each become one message. The unknown notice, the unknown command, the
  // text that is no JSON and the command given as a string add nothing, so a count of 2 for the
  // pen data would mean that "278" was taken for 278.
  HandleCopyDataText(R"({"cmd":278,"param":{"X":10,"Y":20,"P":300},"MsgWnd":5})");
  HandleCopyDataText(R"({"cmd":280,"param":{"AppPath":"/usr/bin/app"}})");
  HandleCopyDataText(R"({"cmd":0,"param":{"Msg":"Other"}})");
  HandleCopyDataText(R"({"cmd":999,"param":{}})");
  HandleCopyDataText("not json");
  HandleCopyDataText(R"({"cmd":"278","param":{}})");
  // Asserted, not just expected, because the next line takes element 0, which an empty list does
  // not have.
  ASSERT_EQ(m_Bus->Count("UpdatePrimaryPenData"), 1);
  EXPECT_EQ(m_Bus->Of("UpdatePrimaryPenData")[0].param["P"].asInt(), 300);
  ASSERT_EQ(m_Bus->Count("CurAppPathInDriver"), 1);
  EXPECT_EQ(m_Bus->Of("CurAppPathInDriver")[0].param["AppPath"].asString(), "/usr/bin/app");
  EXPECT_EQ(m_Bus->Count("UpDateDevList"), 0);
}

TEST_F(NativeMsgTest, DeviceConnectedAddsTheTabletAndDropsTheNextListOnce) {
  HandleCopyDataText(R"({"cmd":0,"param":{"Msg":"DevConnected","TabletInfo":
    {"UUID":"c1","sDevType":"NORVI_DEV07","maxX":50800,"maxY":31750}}})");
  QStringList list;
  GetDeviceList(list);
  EXPECT_EQ(list, QStringList{"c1"});
  EXPECT_EQ(m_Bus->Count("UpDateDevList"), 1);
  // The list Penhost sends next is the one the notice overtook.
  GetDriverLink().OnDevList(Json::Value(Json::objectValue));
  // The list handled just before was empty and would have removed c1 had it been applied.
  GetDeviceList(list);
  EXPECT_EQ(list, QStringList{"c1"});

  HandleCopyDataText(R"({"cmd":281,"param":{"UUID":"c1"}})");
  GetDeviceList(list);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(m_Bus->Count("DevRemoved"), 1);

  // Once the exit ended the proxy, device changes still queued are dropped and build none.
  App().EndDriverLink();
  HandleCopyDataText(R"({"cmd":0,"param":{"Msg":"DevConnected","TabletInfo":{"UUID":"c2","sDevType":"NORVI_DEV07"}}})");
  HandleCopyDataText(R"({"cmd":281,"param":{"UUID":"c2"}})");
  HandleCopyDataText(R"({"cmd":278,"param":{"X":1,"Y":2,"P":3}})");
  // Asks for the proxy without making one, so null shows that the late messages did not bring it
  // back.
  EXPECT_EQ(ExistingDriverLink(), nullptr);
  EXPECT_EQ(m_Bus->Count("UpDateDevList"), 2);
  // Still the 1 from c1: the removal of c2 came after the proxy ended and posts nothing.
  EXPECT_EQ(m_Bus->Count("DevRemoved"), 1);
  EXPECT_EQ(m_Bus->Count("UpdatePrimaryPenData"), 1) << "the live pen data needs no proxy";
}

TEST_F(NativeMsgTest, ActivationPostsAndMouseMovesPostNothingWithoutKeyboards) {
  // Activation and deactivation, 1 and 0 in the third field, each post a focus check, which makes
  // 2. The mouse move posts no button update while no virtual keyboard exists.
  EXPECT_EQ(HandleNativeMsg({kMain, 0x0006, 1, 0}), 0);
  EXPECT_EQ(HandleNativeMsg({kMain, 0x0006, 0, 0}), 0);
  EXPECT_EQ(HandleNativeMsg({kMain, 0x0200, 0, 0}), 0);
  EXPECT_EQ(m_Bus->Count("CheckWndFocuse"), 2);
  EXPECT_EQ(m_Bus->Count("UpdateButtonsMouseEnterAndLeaveStatus"), 0);
}

}  // namespace
}  // namespace penpanel::testing
