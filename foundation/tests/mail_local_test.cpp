#include "foundation/local_mail.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/tests/mail_test_support.h"
#include "foundation/mutex_obj.h"
#include "platform/ipc/slot_lock.h"

namespace foundation {
namespace {
using mail_test::Collector;
using mail_test::RawSlot;

constexpr uint32_t kBox = ZLocalMail::kDriverMailSize;

class LocalMailTest : public ::testing::Test {
 protected:
  testing_support::ScopedRuntimeDir m_Runtime;
};

TEST_F(LocalMailTest, CreateMailOnAnExistingMailboxLeavesItAlone) {
  Collector first, second;
  ZLocalMail owner, intruder, sender(kBox);
  ASSERT_EQ(owner.CreateMail("NORVI_DriverMail", &first, kBox), kMailSuccess);
  EXPECT_TRUE(ZLocalMail::IsMailExist("NORVI_DriverMail"));
  EXPECT_EQ(intruder.CreateMail("NORVI_DriverMail", &second, kBox), kMailExisted);

  ASSERT_EQ(sender.SendMail("NORVI_DriverMail", "hello", 666), kMailSuccess);
  int32_t value = 0;
  ZBuffer bytes;
  EXPECT_EQ(intruder.RecvMail(value, bytes), kMailUnknownError);
  ASSERT_EQ(owner.RecvMail(value, bytes), kMailSuccess);
  EXPECT_EQ(value, 666);
  EXPECT_EQ(bytes.View(), "hello");
}

// A window made again in the same process creates the mailbox the process
// keeps: the mail from then on is the new window's.
TEST_F(LocalMailTest, CreatingTheMailboxKeptAgainHandsItToTheNewOwner) {
  Collector first, second;
  ZLocalMail owner, sender(kBox);
  ASSERT_EQ(owner.CreateMail("NORVI_CfgAppMail", &first, kBox), kMailSuccess);
  owner.StartRecv();
  ASSERT_EQ(sender.SendMail("NORVI_CfgAppMail", "one", 666), kMailSuccess);
  ASSERT_TRUE(first.WaitCount(1));
  owner.StopRecv();

  ASSERT_EQ(owner.CreateMail("NORVI_CfgAppMail", &second, kBox), kMailSuccess);
  owner.StartRecv();
  ASSERT_EQ(sender.SendMail("NORVI_CfgAppMail", "two", 666), kMailSuccess);
  ASSERT_TRUE(second.WaitCount(1));
  EXPECT_EQ(second.Mails().front().second, "two");
  EXPECT_EQ(first.Count(), 1u);
  owner.StopRecv();
}

TEST_F(LocalMailTest, ProbingOrSendingToAMissingMailboxCreatesNothing) {
  ZLocalMail sender;
  EXPECT_FALSE(ZLocalMail::IsMailExist("Nobody"));
  EXPECT_FALSE(ZLocalMail::IsMailExist("Nobody"));
  EXPECT_EQ(sender.SendMail("Nobody", "x", 666), kMailNotExist);
  EXPECT_FALSE(std::filesystem::exists(m_Runtime.path() / "sections"));
  EXPECT_FALSE(std::filesystem::exists(m_Runtime.path() / "locks"));
}

TEST_F(LocalMailTest, SendRefusalsLeaveTheSlotAsItWas) {
  ZLocalMail owner, bigView, sender(kBox);
  ASSERT_EQ(owner.CreateMail("Box", nullptr, kBox), kMailSuccess);
  RawSlot raw("Box", kBox);
  ASSERT_TRUE(raw.Valid());

  // Penhost's 1 MiB view does not fit a 10240-byte mailbox.
  EXPECT_EQ(bigView.SendMail("Box", "x", 666), kMailUnknownError);
  EXPECT_FALSE(raw.Slot().IsFull());

  const std::string limit(kBox - platform::mail::kPayloadOffset, 'L');
  EXPECT_EQ(sender.SendMail("Box", limit + "!", 666), kMailTooLarge);
  EXPECT_FALSE(raw.Slot().IsFull());
  EXPECT_EQ(raw.Slot().Length(), 0);

  ASSERT_EQ(sender.SendMail("Box", limit, 666), kMailSuccess);
  EXPECT_EQ(sender.SendMail("Box", "second", 1), kMailFull);
  EXPECT_EQ(raw.Slot().Value(), 666);
  EXPECT_EQ(raw.Slot().Length(), static_cast<int32_t>(limit.size()));

  int32_t value = 0;
  ZBuffer bytes;
  ASSERT_EQ(owner.RecvMail(value, bytes), kMailSuccess);
  EXPECT_EQ(bytes.View(), limit);
  EXPECT_EQ(raw.Slot().Flag(), 0);
  EXPECT_EQ(raw.Slot().Value(), 0);
  EXPECT_EQ(raw.Slot().Length(), 0);
  EXPECT_EQ(owner.RecvMail(value, bytes), kMailNotHave);
}

TEST_F(LocalMailTest, ASenderFollowsTheMailboxToItsNextOwner) {
  ZLocalMail sender(kBox);
  auto first = std::make_unique<ZLocalMail>();
  ASSERT_EQ(first->CreateMail("Box", nullptr, kBox), kMailSuccess);
  ASSERT_EQ(sender.SendMail("Box", "to the first", 666), kMailSuccess);
  // No send sees the gap, so the sender still holds the first section.
  first.reset();

  // The next owner beside the first, then one behind another lock file (a
  // new runtime folder), which the probe of the gone owner must not hide.
  for (bool otherFolder : {false, true}) {
    SCOPED_TRACE(otherFolder);
    std::optional<testing_support::ScopedRuntimeDir> folder;
    if (otherFolder) folder.emplace();
    ZLocalMail next;
    ASSERT_EQ(next.CreateMail("Box", nullptr, kBox), kMailSuccess);
    ASSERT_EQ(sender.SendMail("Box", "to the next", 666), kMailSuccess);
    int32_t value = 0;
    ZBuffer bytes;
    ASSERT_EQ(next.RecvMail(value, bytes), kMailSuccess);
    EXPECT_EQ(bytes.View(), "to the next");
  }
}

TEST_F(LocalMailTest, ZeroLengthMailReachesTheOwner) {
  Collector collector;
  ZLocalMail owner, sender(kBox);
  ASSERT_EQ(owner.CreateMail("Box", &collector, kBox), kMailSuccess);
  owner.StartRecv();
  ASSERT_EQ(sender.SendMail("Box", "", 7), kMailSuccess);
  ASSERT_TRUE(collector.WaitCount(1));
  EXPECT_EQ(collector.Mails()[0], (std::pair<int32_t, std::string>{7, ""}));
  EXPECT_TRUE(collector.AllTerminated());
}

TEST_F(LocalMailTest, ADamagedSlotIsClearedAndTheMailboxStaysUsable) {
  struct Case {
    const char* what;
    uint8_t flag;
    int32_t length;
    bool delivered;  // a well-formed slot of garbage is a mail like any other
  } cases[] = {
      {"negative length", 1, -1, false},
      {"most negative length", 1, INT32_MIN, false},
      {"one byte past the section", 1, kBox - 8, false},
      {"huge length", 1, INT32_MAX, false},
      {"stale flag over garbage", 0x7F, 5, true},
  };
  Collector collector;
  ZLocalMail owner, sender(kBox);
  ASSERT_EQ(owner.CreateMail("Box", &collector, kBox), kMailSuccess);
  owner.StartRecv();
  RawSlot raw("Box", kBox);
  int error = 0;
  auto lock = platform::SlotLock::Open(platform::mail::FormatMailName("Box"), error);
  ASSERT_TRUE(raw.Valid() && lock);

  size_t expected = 0;
  for (const Case& c : cases) {
    {
      platform::SlotLockGuard guard(*lock);
      std::memset(raw.Bytes() + platform::mail::kPayloadOffset, 0xA5, 16);
      raw.Bytes()[0] = c.flag;
      std::memcpy(raw.Bytes() + platform::mail::kLengthOffset, &c.length, 4);
    }
    ASSERT_TRUE(testing_support::WaitUntil([&] { return sender.SendMail("Box", c.what, 666) == kMailSuccess; }))
        << c.what;
    expected += c.delivered ? 2 : 1;
    ASSERT_TRUE(collector.WaitCount(expected)) << c.what;
    EXPECT_EQ(collector.Mails().back().second, c.what);
    EXPECT_EQ(collector.Count(), expected) << c.what;
  }
}

TEST_F(LocalMailTest, FlushSendsWaitsForAQueuedMailToLeave) {
  ZLocalMail owner, sender(kBox);
  ASSERT_EQ(owner.CreateMail("Box", nullptr, kBox), kMailSuccess);
  ASSERT_EQ(sender.SendMail("Box", "first", 666), kMailSuccess);
  EXPECT_EQ(sender.PostMail("Box", "second", 666), kMailSuccess);
  // The slot stays full while nobody reads: the queued mail cannot leave.
  EXPECT_FALSE(sender.FlushSends(50));
  int32_t value = 0;
  ZBuffer bytes;
  ASSERT_EQ(owner.RecvMail(value, bytes), kMailSuccess);
  EXPECT_TRUE(sender.FlushSends(5000));
  ASSERT_EQ(owner.RecvMail(value, bytes), kMailSuccess);
  EXPECT_EQ(bytes.View(), "second");
}

TEST_F(LocalMailTest, RecvWithoutAMailboxIsAnUnknownError) {
  ZLocalMail mail;
  int32_t value = 0;
  ZBuffer bytes;
  EXPECT_EQ(mail.RecvMail(value, bytes), kMailUnknownError);
  EXPECT_EQ(mail.CreateMail("Tiny", nullptr, 8), "OpenMem fail!  ErrorCode=22");
  EXPECT_EQ(mail.CreateMail("a/b", nullptr, kBox), "OpenMem fail!  ErrorCode=22");
}

TEST_F(LocalMailTest, InstanceMutexIsHeldOncePerName) {
  ZMutexObj first, second;
  ASSERT_TRUE(first.Create("PelkarPenhostApp", true));
  EXPECT_FALSE(second.Create("PelkarPenhostApp", true));
  EXPECT_TRUE(second.Create("Other", false));
  // Create releases what it held before.
  EXPECT_TRUE(second.Create("Other", false));
  first.Release();
  EXPECT_TRUE(second.Create("PelkarPenhostApp", true));
  EXPECT_FALSE(first.Create("PelkarPenhostApp", true));
}

}  // namespace
}  // namespace foundation
