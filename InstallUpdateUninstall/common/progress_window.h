#pragma once
// The window a worker reports to: its progress messages are posted, never
// sent, so the worker never waits for the window's thread.

#include <cstdint>

namespace tools {

class IProgressWindow {
 public:
  virtual ~IProgressWindow() = default;
  // Queues (msg, wParam, lParam) for the window's thread. Any thread.
  virtual void PostMsg(uint32_t msg, uint64_t wParam, int64_t lParam) = 0;
};

}  // namespace tools
