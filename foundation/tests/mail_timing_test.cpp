// The time rules of the mailbox workers, on the manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "foundation/local_mail.h"
#include "foundation/tests/mail_test_support.h"
#include "platform/core/clock.h"

namespace foundation {
namespace {
using namespace std::chrono_literals;
using mail_test::Collector;

constexpr uint32_t kBox = ZLocalMail::kDriverMailSize;

class MailTimingTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::InstallClock(m_Clock); }
  void TearDown() override { platform::InstallClock(std::make_shared<platform::SystemClock>()); }

  testing_support::ScopedRuntimeDir m_Runtime;
  std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
};

TEST_F(MailTimingTest, AnEmptyLookWaitsOnePollOfTheProcessClock) {
  ZLocalMail owner;
  ASSERT_EQ(owner.CreateMail("Box", nullptr, kBox), kMailSuccess);
  auto look = std::async(std::launch::async, [&] { owner.HandlePack(ZCmdPack(ZLocalMail::kRecvPack)); });
  EXPECT_EQ(look.wait_for(50ms), std::future_status::timeout);
  // The look began at tick 0 or later, so it cannot end before a whole poll.
  auto advanced = 0ms;
  while (look.wait_for(20ms) != std::future_status::ready && advanced < 2000ms) {
    m_Clock->Advance(5ms);
    advanced += 5ms;
  }
  EXPECT_GE(advanced.count(), ZLocalMail::kPollMs);
  EXPECT_LT(advanced, 2000ms);
  owner.StopRecv();  // ends the wait should the look still be in it
}

// Each mail read is followed by the next look at once: with the clock
// standing still, a chain of mails the owner sends itself all arrive.
class ChainOwner : public ILocalMail {
 public:
  explicit ChainOwner(ZLocalMail& mail) : m_Mail(mail) {}
  void OnRecvMail(int32_t value, const ZBuffer& bytes) override {
    m_Seen.OnRecvMail(value, bytes);
    if (value < 3) m_Sent = m_Sender.SendMail("Box", "next", value + 1) == kMailSuccess && m_Sent;
  }
  ZLocalMail& m_Mail;
  ZLocalMail m_Sender{kBox};
  Collector m_Seen;
  bool m_Sent = true;
};

TEST_F(MailTimingTest, MailsArrivingBackToBackAreReadWithoutWaiting) {
  ZLocalMail owner;
  ChainOwner chain(owner);
  ASSERT_EQ(owner.CreateMail("Box", &chain, kBox), kMailSuccess);
  ASSERT_EQ(chain.m_Sender.SendMail("Box", "first", 1), kMailSuccess);
  owner.StartRecv();
  ASSERT_TRUE(chain.m_Seen.WaitCount(3));
  owner.StopRecv();
  EXPECT_TRUE(chain.m_Sent);
  auto mails = chain.m_Seen.Mails();
  EXPECT_EQ(mails[0].first, 1);
  EXPECT_EQ(mails[2].first, 3);
}

TEST_F(MailTimingTest, AFullSlotIsRetriedAfterThePollAndOrderIsKept) {
  ZLocalMail owner, sender(kBox);
  ASSERT_EQ(owner.CreateMail("Box", nullptr, kBox), kMailSuccess);
  ASSERT_EQ(sender.SendMail("Box", "A", 666), kMailSuccess);
  for (const char* text : {"B", "C", "D"}) EXPECT_EQ(sender.PostMail("Box", text, 666), kMailSuccess);

  // Give the sender time to find the slot full, so B goes the retry way; the
  // order must hold however the two threads meet.
  std::this_thread::sleep_for(100ms);
  std::vector<std::string> got;
  int32_t value = 0;
  ZBuffer bytes;
  ASSERT_EQ(owner.RecvMail(value, bytes), kMailSuccess);
  got.emplace_back(bytes.View());
  while (got.size() < 4) {
    ASSERT_TRUE(testing_support::WaitUntil([&] {
      m_Clock->Advance(10ms);
      return owner.RecvMail(value, bytes) == kMailSuccess;
    })) << got.size();
    got.emplace_back(bytes.View());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(MailTimingTest, DestructionEndsWaitsWithoutTheClockMoving) {
  auto owner = std::make_unique<ZLocalMail>();
  auto sender = std::make_unique<ZLocalMail>(kBox);
  Collector collector;
  ASSERT_EQ(owner->CreateMail("Box", &collector, kBox), kMailSuccess);
  ASSERT_EQ(sender->SendMail("Box", "fill", 666), kMailSuccess);
  sender->PostMail("Box", "waits for the slot", 666);
  owner->StartRecv();
  ASSERT_TRUE(collector.WaitCount(1));
  // The reader now waits for its next poll, the sender for its retry.
  auto done = std::async(std::launch::async, [&] {
    sender.reset();
    owner.reset();
  });
  EXPECT_EQ(done.wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace foundation
