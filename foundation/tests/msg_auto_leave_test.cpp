#include "foundation/auto_leave.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace foundation {
namespace {

template <class Mutex>
bool FreeForOthers(Mutex& lock) {
  bool got = false;
  std::thread other([&] {
    if (lock.try_lock()) {
      got = true;
      lock.unlock();
    }
  });
  other.join();
  return got;
}

TEST(ZAutoLeave, LeavesOnceAtScopeEndOrEarlier) {
  std::mutex plain;
  {
    ZAutoLeave guard(plain);
    EXPECT_FALSE(FreeForOthers(plain));
    guard.Leave();
    EXPECT_TRUE(FreeForOthers(plain));
    guard.Leave();  // a second leave does nothing
  }
  EXPECT_TRUE(FreeForOthers(plain));

  std::recursive_mutex recursive;
  recursive.lock();
  {
    ZAutoLeave guard(recursive, std::adopt_lock);
    recursive.lock();  // re-entered on this thread
    ZAutoLeave inner(recursive, std::adopt_lock);
  }
  EXPECT_TRUE(FreeForOthers(recursive));
}

}  // namespace
}  // namespace foundation
