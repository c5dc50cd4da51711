#pragma once
// ZPointCapture: a tablet's point capture for the settings application —
// from command 6 to command 7 each pen touch-down is mailed to the mailbox
// that asked. Started and stopped on the mailbox reader worker, fed by the
// pen pipeline on the read worker; m_Lock guards all of it.

#include <mutex>
#include <optional>
#include <string>

namespace penhost::input {

class ZPointCapture {
 public:
  // A tip already down is not reported until it has been lifted once.
  void SetPointTarget(std::string mailName);
  void Stop();
  bool IsOn() const;
  // The mailbox to send this sample's point to: only on a touch-down while
  // capture is on. Every sample updates the last tip state.
  std::optional<std::string> OnPenPoint(bool tip);

 private:
  mutable std::mutex m_Lock;
  bool m_bOn = false;
  std::string m_MailName;
  bool m_bLastTip = false;
};

}  // namespace penhost::input
