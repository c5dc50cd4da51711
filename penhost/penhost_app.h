#pragma once
// CPenhostApp: Penhost's application object. InitInstance runs the whole life
// of the process — start-up in a fixed order, the main window's message loop,
// teardown — and always returns false.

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

 private:
  foundation::ZLocalMail& m_Mail;
  IDriverSeams& m_Seams;
};

}  // namespace penhost
