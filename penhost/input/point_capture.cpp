#include "penhost/input/point_capture.h"

namespace penhost::input {

void ZPointCapture::SetPointTarget(std::string mailName) {
  std::lock_guard guard(m_Lock);
  m_bOn = true;
  m_MailName = std::move(mailName);
  m_bLastTip = true;
}

void ZPointCapture::Stop() {
  std::lock_guard guard(m_Lock);
  m_bOn = false;
  m_MailName.clear();
}

bool ZPointCapture::IsOn() const {
  std::lock_guard guard(m_Lock);
  return m_bOn;
}

std::optional<std::string> ZPointCapture::OnPenPoint(bool tip) {
  std::lock_guard guard(m_Lock);
  const bool down = tip && !m_bLastTip;
  m_bLastTip = tip;
  if (!m_bOn || !down) return std::nullopt;
  return m_MailName;
}

}  // namespace penhost::input
