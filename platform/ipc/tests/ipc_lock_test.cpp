/*
 * Exercises mutual exclusion between holders of one name: NamedMutex by trying, waiting and
 * unlocking, and SlotLock across separate opens, threads sharing one object and a wait that runs
 * out. Each test first puts a ScopedRuntimeDir in place, and the locks are opened after it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/ipc/named_mutex.h"
#include "platform/ipc/slot_lock.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(NamedMutex, TwoHoldersOfOneNameExcludeEachOther) {
  testing_support::ScopedRuntimeDir runtime;
  NamedMutex first("ZLockObj_20230228:LOCK_EKCONFG");
  NamedMutex second("ZLockObj_20230228:LOCK_EKCONFG");
  ASSERT_TRUE(first.TryLock());
  EXPECT_FALSE(second.TryLock());
  // The refused try must leave its reason behind: EWOULDBLOCK means held elsewhere, as opposed to
  // EINVAL for a name that cannot be used.
  EXPECT_EQ(second.LastError(), EWOULDBLOCK);
  EXPECT_FALSE(second.Lock(20));
  first.Unlock();
  EXPECT_TRUE(second.Lock(20));
  EXPECT_FALSE(first.TryLock());
}

TEST(NamedMutex, BlockingLockWaitsForTheHolder) {
  testing_support::ScopedRuntimeDir runtime;
  NamedMutex holder("PelkarPenhostApp");
  ASSERT_TRUE(holder.TryLock());
  std::atomic<bool> taken{false};
  std::thread waiter([&] {
    NamedMutex other("PelkarPenhostApp");
    taken = other.Lock(-1);
  });
  // The waiter cannot have it while we hold it, whatever the timing.
  EXPECT_FALSE(taken);
  holder.Unlock();
  EXPECT_TRUE(testing_support::WaitUntil([&] { return taken.load(); }));
  waiter.join();
}

TEST(NamedMutex, BadNameFails) {
  testing_support::ScopedRuntimeDir runtime;
  NamedMutex bad("../escape");
  EXPECT_FALSE(bad.TryLock());
  EXPECT_EQ(bad.LastError(), EINVAL);
}

// Objects a and b have open file descriptions of their own, so the OFD lock keeps them apart.
// Threads t1 and t3 share a, and the kernel would grant both the same lock; between them only
// m_Threads excludes.
TEST(SlotLock, SerialisesHoldersOfSeparateOpensAndThreadsOfOne) {
  testing_support::ScopedRuntimeDir runtime;
  int error = 0;
  auto a = SlotLock::Open("KBox", error);
  auto b = SlotLock::Open("KBox", error);
  ASSERT_TRUE(a && b) << error;
  EXPECT_TRUE(std::filesystem::exists(runtime.path() / "locks" / "KBox.slot"));

  std::atomic<int> inside{0};
  std::atomic<bool> overlap{false};
  auto work = [&](SlotLock& lock) {
    for (int i = 0; i < 200; ++i) {
      SlotLockGuard guard(lock);
      ASSERT_TRUE(guard.Held());
      // fetch_add returns the count before the addition, so anything but 0 means another thread is
      // still between its guard and its fetch_sub.
      if (inside.fetch_add(1) != 0) overlap = true;
      std::this_thread::yield();
      inside.fetch_sub(1);
    }
  };
  std::thread t1(work, std::ref(*a)), t2(work, std::ref(*b)), t3(work, std::ref(*a));
  t1.join();
  t2.join();
  t3.join();
  EXPECT_FALSE(overlap);
}

// A holder that never lets go costs a sender only the bounded wait.
TEST(SlotLock, AWaitIsBoundedAndTheLockIsHadOnceFree) {
  testing_support::ScopedRuntimeDir runtime;
  int error = 0;
  auto holder = SlotLock::Open("KHeld", error);
  auto waiter = SlotLock::Open("KHeld", error);
  ASSERT_TRUE(holder && waiter);
  ASSERT_TRUE(holder->Lock());
  int result = 0;
  // Lock retries after 0.1, 0.2, 0.4 ms and so on up to 6.4 ms, then every 10 ms, with the last
  // pause cut to the time left.
  EXPECT_FALSE(waiter->Lock(50, &result));
  EXPECT_EQ(result, ETIMEDOUT);
  holder->Unlock();
  // This also needs the failed call to have given m_Threads back, which Lock does whenever the
  // file lock was not had.
  EXPECT_TRUE(waiter->Lock(50, &result));
  EXPECT_EQ(result, 0);
  waiter->Unlock();
}

}  // namespace
}  // namespace platform
