#include "penpanel/base/lock_obj.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace penpanel {
namespace {

TEST(LockObj, UnopenedObjectNeitherWaitsNorLocks) {
  ZLockObj lock;
  EXPECT_FALSE(lock.Lock(-1));
  lock.Unlock();
  ZLockGuard nothing(nullptr);
}

TEST(LockObj, RecursiveForItsThreadAndExclusiveForOthers) {
  testing_support::ScopedRuntimeDir runtime;
  ZLockObj lock;
  QString name;
  ASSERT_TRUE(lock.Open(name, false));
  EXPECT_TRUE(name.startsWith('{'));
  ASSERT_TRUE(lock.Lock(-1));
  ASSERT_TRUE(lock.Lock(0));
  ASSERT_TRUE(lock.Lock(0));
  lock.Unlock();
  lock.Unlock();
  std::atomic<int> other{-1};
  std::thread([&] { other = lock.Lock(0) ? 1 : 0; }).join();
  EXPECT_EQ(other, 0);  // still held once
  std::thread([&] { lock.Unlock(); }).join();  // not the owner: ignored
  EXPECT_TRUE(lock.IsLocked());
  lock.Unlock();
  EXPECT_FALSE(lock.IsLocked());
  std::thread([&] {
    other = lock.Lock(0) ? 1 : 0;
    lock.Unlock();
  }).join();
  EXPECT_EQ(other, 1);
}

TEST(LockObj, WaiterGetsTheLockWhenTheOwnerReleases) {
  testing_support::ScopedRuntimeDir runtime;
  ZLockObj lock;
  QString name;
  lock.Open(name, false);
  lock.Lock(-1);
  std::atomic<bool> got{false};
  std::thread waiter([&] {
    got = lock.Lock(-1);
    lock.Unlock();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(got);
  lock.Unlock();
  waiter.join();
  EXPECT_TRUE(got);
}

TEST(LockObj, SameNameExcludesAcrossObjectsAndEmptyNamesAreIndependent) {
  testing_support::ScopedRuntimeDir runtime;
  QString shared = "LOCK_EKCONFG";
  ZLockObj a, b;
  ASSERT_TRUE(a.Open(shared, true));  // try-lock: taken
  EXPECT_TRUE(ZLockObj::Exists("LOCK_EKCONFG"));
  EXPECT_FALSE(b.Open(shared, true));
  a.Unlock();
  EXPECT_FALSE(ZLockObj::Exists("LOCK_EKCONFG"));
  EXPECT_TRUE(b.Lock(0));
  b.Unlock();

  QString n1, n2;
  ZLockObj p1, p2;
  p1.Open(n1, false);
  p2.Open(n2, false);
  EXPECT_NE(n1, n2);
  EXPECT_TRUE(p1.Lock(0));
  EXPECT_TRUE(p2.Lock(0));
  p1.Unlock();
  p2.Unlock();
}

}  // namespace
}  // namespace penpanel
