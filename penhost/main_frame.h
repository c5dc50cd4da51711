#pragma once
// ZMainFrame: Penhost's hidden main window. Its procedure runs on the main
// thread and only routes: the 2-second timer (outside windows, resume from
// sleep, periodic scans, Penpanel's presence), device-change notices, Wintab
// requests of this process and posted commands. Other processes' Wintab
// requests are answered on the thread reading the window's socket. Penpanel's commands arrive in the own mailbox
// and run on the mailbox reader worker (OnRecvMail, DispatchDriverCmd).

#include <json/value.h>

#include <cstdint>

#include "foundation/local_mail.h"
#include "foundation/msg_pump_wnd.h"
#include "foundation/timer.h"
#include "penhost/driver_seams.h"
#include "penhost/resume_watch.h"

namespace penhost {

class ZMainFrame final : public foundation::ZMsgPumpWnd,
                         public foundation::ITimer,
                         public foundation::ILocalMail {
 public:
  static constexpr uint32_t kTimerIntervalMs = 2000;
  static constexpr size_t kFinishTextSize = 200;

  ZMainFrame(foundation::ZLocalMail& mail, IDriverSeams& seams);
  ~ZMainFrame() override;

  int64_t HandleMessage(uint32_t msg, uint64_t wParam, int64_t lParam) override;
  void OnTimer(uint32_t id, uint32_t tickMs) override;
  void OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) override;

  void DispatchDriverCmd(const Json::Value& request);

 private:
  int64_t OnCreate();
  void StopOnCommand();

  foundation::ZLocalMail& m_Mail;
  IDriverSeams& m_Seams;
  foundation::ZTimer m_Timer{this, kTimerIntervalMs};
  ZResumeWatch m_Resume;  // main thread only
};

// Command 22: restarting elevated does not exist on this desktop, so the
// request is logged and the driver carries on.
void RestartDriverElevated();

}  // namespace penhost
