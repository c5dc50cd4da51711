#pragma once
// Penfetch's mail command dispatcher: parses each mail of its mailbox, keeps
// the two switches (advertisements on, usage-record upload on; both off at
// start) and queues jobs or asks the window to close. Runs on the mailbox
// reader's thread; the switches are read from the UI thread.

#include <json/value.h>

#include <atomic>
#include <cstdint>

#include "foundation/local_mail.h"

namespace penfetch {

class ZUser;


// What the dispatcher asks of the window.
class IServerWindow {
 public:
  // Closes the window from any thread; the program then ends.
  virtual void PostClose() = 0;

 protected:
  ~IServerWindow() = default;
};

class ZServerCmds final : public foundation::ILocalMail {
 public:
  ZServerCmds(ZUser& user, IServerWindow& window) : m_User(user), m_Window(window) {}

  void OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) override;
  void DispatchServerCmd(const Json::Value& mail);
  void EnableFeedback(bool on);

  bool AdsOn() const { return m_AdsOn.load(); }
  bool FeedbackOn() const { return m_FeedbackOn.load(); }

 private:
  void ReadSettingSwitch(const Json::Value& mail);

  ZUser& m_User;
  IServerWindow& m_Window;
  std::atomic<bool> m_AdsOn{false};
  std::atomic<bool> m_FeedbackOn{false};
};

}  // namespace penfetch
