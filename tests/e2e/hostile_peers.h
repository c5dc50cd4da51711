#pragma once
// Peers of Penhost's windows that misbehave, for the end-to-end tests and the
// benches: a Wintab monitor that never answers, and clients of a window that
// keep their turn but never read an answer.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/window/messages.h"

namespace e2e {

// A window with the "WinTabMonitor" property whose thread stops taking
// messages once it is published: a send to it waits for an answer that never
// comes. Released (and the window destroyed) when this object goes.
class SilentMonitor {
 public:
  SilentMonitor();
  ~SilentMonitor();
  SilentMonitor(const SilentMonitor&) = delete;
  SilentMonitor& operator=(const SilentMonitor&) = delete;

 private:
  std::mutex m_Lock;  // guards the fields below
  std::condition_variable m_Changed;
  platform::WindowHandle m_Hwnd = 0;
  bool m_Release = false;
  std::thread m_Thread;
};

// A client of window `target` (listening at `socketPath`) on a thread of its
// own: it posts a message, waits until the answer has arrived, and posts the
// next, never reading an answer, so they pile up unread until the window's
// owner closes the connection. With `again` it then connects anew, until
// destroyed; without, it stops there.
class NonReadingClient {
 public:
  NonReadingClient(const std::filesystem::path& socketPath, platform::WindowHandle target, bool again);
  ~NonReadingClient();  // stops and joins
  NonReadingClient(const NonReadingClient&) = delete;
  NonReadingClient& operator=(const NonReadingClient&) = delete;

  // An answer took longer than 100 ms (the owner is not answering at once).
  bool Stuck() const { return m_Stuck; }
  // Connections the owner closed.
  int Closed() const { return m_Closed; }
  // The thread ended (without `again`: the owner closed the connection, or
  // it could not connect, or a minute passed).
  bool Done() const { return m_Done; }
  void Join();

 private:
  // One connection until the owner closes it; false when it could not connect
  // or the time ran out.
  bool RunOnce();

  const std::filesystem::path m_Socket;
  const platform::WindowHandle m_Target;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Stuck{false};
  std::atomic<int> m_Closed{0};
  std::atomic<bool> m_Done{false};
  std::thread m_Thread;
};

// The socket window `hwnd` listens at, in runtime folder `runtime`.
std::filesystem::path WindowSocket(const std::filesystem::path& runtime, platform::WindowHandle hwnd);

}  // namespace e2e
