#pragma once
// Shared pieces of the local-mail tests: an owner that records what arrives
// and a raw look at a mailbox slot, as another program would see it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/local_mail.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "tests/support/temp_dir.h"

namespace foundation::mail_test {

class Collector : public ILocalMail {
 public:
  void OnRecvMail(int32_t value, const ZBuffer& bytes) override {
    std::lock_guard guard(m_Lock);
    // The payload is followed by two zero bytes.
    m_Terminated = m_Terminated && bytes.CStr()[bytes.Size()] == 0;
    m_Mails.emplace_back(value, std::string(bytes.View()));
  }
  std::vector<std::pair<int32_t, std::string>> Mails() {
    std::lock_guard guard(m_Lock);
    return m_Mails;
  }
  size_t Count() { return Mails().size(); }
  bool AllTerminated() {
    std::lock_guard guard(m_Lock);
    return m_Terminated;
  }
  bool WaitCount(size_t n, int ms = 10000) {
    return testing_support::WaitUntil([&] { return Count() >= n; }, ms);
  }

 private:
  std::mutex m_Lock;
  std::vector<std::pair<int32_t, std::string>> m_Mails;
  bool m_Terminated = true;
};

// The slot of mailbox `name` mapped whole, as a raw peer sees it.
class RawSlot {
 public:
  RawSlot(const std::string& name, uint32_t size) {
    int error = 0;
    m_Section = platform::NamedSection::OpenExisting(platform::mail::FormatMailName(name), error);
    if (m_Section && !m_Section->MapView(size)) m_Section.reset();
  }
  bool Valid() const { return m_Section != nullptr; }
  platform::mail::MailSlot Slot() const { return {m_Section->View(), m_Section->ViewSize()}; }
  uint8_t* Bytes() const { return m_Section->View(); }

 private:
  std::unique_ptr<platform::NamedSection> m_Section;
};

}  // namespace foundation::mail_test
