// A mailbox slot as any peer may leave it: the reader must never read past
// the section, and the slot must be usable again afterwards.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ipc/mail_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::mail::MailSlot;
  // The section is exactly the input, so the sanitizer sees any read beyond it.
  std::vector<uint8_t> section(data, data + size);
  MailSlot slot(section.data(), static_cast<uint32_t>(section.size()));

  int32_t value = 0;
  const uint8_t* payload = nullptr;
  uint32_t length = 0;
  const MailSlot::ReadResult read = slot.Peek(value, payload, length);
  if (read == MailSlot::ReadResult::kMail) {
    std::vector<uint8_t> copy(payload, payload + length);
    if (copy.size() != length) std::abort();
  }
  if (read != MailSlot::ReadResult::kEmpty) slot.Clear();
  if (slot.IsFull()) std::abort();

  if (!slot.Valid()) return 0;
  // Whatever was there, a fitting mail goes in and comes out whole.
  const uint32_t n = slot.MaxPayload() < 64 ? slot.MaxPayload() : 64;
  std::vector<uint8_t> mail(n, 0x5A);
  if (slot.Write(666, mail.data(), n) != MailSlot::WriteResult::kWritten) std::abort();
  if (slot.Peek(value, payload, length) != MailSlot::ReadResult::kMail || value != 666 || length != n ||
      (n && std::memcmp(payload, mail.data(), n) != 0)) {
    std::abort();
  }
  return 0;
}
