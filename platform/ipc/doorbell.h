#pragma once
// The doorbell of a mailbox whose kernel name is K: the FIFO
// <runtime>/sections/K.bell, mode 0600. The owner keeps it open and waits on
// it beside its poll; a sender writes one byte after putting a mail in the
// slot, so the owner reads the slot at once. The bytes carry nothing, and a
// full FIFO has been rung enough. A sender that does not ring is read at the
// owner's next poll. Both sides open the FIFO read-write: a writer never
// meets a FIFO without a reader (no SIGPIPE), an owner never sees its end.

#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/ipc/unique_fd.h"

namespace platform {

class Doorbell {
 public:
  // The owner's side: creates the FIFO when it is missing.
  static Result<std::unique_ptr<Doorbell>> Create(const std::string& kernelName);
  // A sender's side: the FIFO must be there already.
  static Result<std::unique_ptr<Doorbell>> Open(const std::string& kernelName);

  // The owner's side: blocks until the bell rings (true, the rings taken) or
  // Interrupt is called (false, the interrupt taken). One waiter at a time.
  Result<bool> Wait();
  // Ends the current Wait, or the next one when none runs. Any thread.
  void Interrupt();
  // Empties the FIFO; true when it had been rung.
  bool Drain();

  // A sender's side.
  Result<void> Ring();

 private:
  Doorbell(UniqueFd fd, UniqueFd wake) : m_Fd(std::move(fd)), m_Wake(std::move(wake)) {}
  static Result<std::unique_ptr<Doorbell>> OpenFifo(const std::string& kernelName, bool create);

  UniqueFd m_Fd;
  UniqueFd m_Wake;  // the owner's interrupt (an eventfd); invalid on a sender's side
};

}  // namespace platform
