#pragma once
// Work that a termination request (SIGTERM, SIGINT, SIGHUP) must not cut off
// half done: while a TerminationDeferral lives the request is only noted; the
// work asks Requested() and stops where it can tidy up, and when the deferral
// ends the request takes effect as it would have at once (the process ends,
// unless it ignored or handled the signal before).

namespace platform {

class TerminationDeferral {
 public:
  // One at a time in a process.
  TerminationDeferral();
  ~TerminationDeferral();
  TerminationDeferral(const TerminationDeferral&) = delete;
  TerminationDeferral& operator=(const TerminationDeferral&) = delete;

  // True once a request came; callable from any thread.
  bool Requested() const;
};

}  // namespace platform
