#pragma once
// CPenhostApp: Penhost's application object. InitInstance runs the whole life
// of the process — start-up in a fixed order, the main window's message loop,
// teardown — and always returns false; ExitCode is the process's exit status.

#include "foundation/local_mail.h"
#include "penhost/driver_seams.h"

namespace penhost {

inline constexpr const char* kPenhostMutexName = "PelkarPenhostApp";
// How long the teardown waits for queued mail to leave.
inline constexpr uint32_t kTeardownFlushMs = 1000;

class CPenhostApp {
 public:
  CPenhostApp(foundation::ZLocalMail& mail, IDriverSeams& seams) : m_Mail(mail), m_Seams(seams) {}

  bool InitInstance();
  // Non-zero when the start was refused because the runtime folder is unusable.
  int ExitCode() const { return m_ExitCode; }

 private:
  foundation::ZLocalMail& m_Mail;
  IDriverSeams& m_Seams;
  int m_ExitCode = 0;
};

}  // namespace penhost
