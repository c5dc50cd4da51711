#pragma once
// The thread of the process that runs a Qt event loop for BlueZ: D-Bus
// signals arrive on it, so it plays the Bluetooth stack thread that delivers
// GATT notifications. One per process, made on first use; it stops when the
// last holder lets go, which is at exit at the earliest, because a Qt
// application object is made only once. Statics that hold a bus must be made
// after Instance() was first called, so that they go first at exit.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QEventLoop;

namespace platform::linuxdev {

class BluezQtThread {
 public:
  static std::shared_ptr<BluezQtThread> Instance();
  ~BluezQtThread();
  BluezQtThread(const BluezQtThread&) = delete;
  BluezQtThread& operator=(const BluezQtThread&) = delete;

  // Runs `fn` on the thread and waits for it; directly when called there.
  void RunBlocking(const std::function<void()>& fn);
  bool IsCurrent() const { return std::this_thread::get_id() == m_Id; }

 private:
  BluezQtThread();
  void Run();

  std::mutex m_Lock;  // guards m_Loop until the loop runs
  std::condition_variable m_Ready;
  QEventLoop* m_Loop = nullptr;
  std::thread::id m_Id;
  std::thread m_Thread;  // last: started once everything above exists
};

}  // namespace platform::linuxdev
