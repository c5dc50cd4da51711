#include "platform/ipc/mail_wire.h"

#include <cstring>

#include "platform/ipc/named_section.h"

namespace platform::mail {

namespace {

int32_t LoadI32(const uint8_t* p) {
  uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return static_cast<int32_t>(v);
}

void StoreI32(uint8_t* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

}  // namespace

std::string FormatMailName(std::string_view name, bool strip) {
  if (!strip) {
    if (name.starts_with(kMailMarker)) return std::string(name);
    std::string out(kMailMarker);
    out.append(name);
    return out;
  }
  std::string out;
  out.reserve(name.size());
  size_t from = 0;
  for (size_t at = name.find(kMailMarker); at != std::string_view::npos;
       at = name.find(kMailMarker, from)) {
    out.append(name.substr(from, at - from));
    from = at + kMailMarker.size();
  }
  out.append(name.substr(from));
  return out;
}

bool IsMailExist(std::string_view name) { return SectionExists(FormatMailName(name)); }

uint8_t MailSlot::Flag() const { return Valid() ? m_View[kFullFlagOffset] : kSlotEmpty; }

int32_t MailSlot::Value() const { return Valid() ? LoadI32(m_View + kValueOffset) : 0; }

int32_t MailSlot::Length() const { return Valid() ? LoadI32(m_View + kLengthOffset) : 0; }

MailSlot::WriteResult MailSlot::Write(int32_t value, const void* payload, uint32_t size) {
  if (!Valid() || size > MaxPayload()) return WriteResult::kTooLarge;
  if (IsFull()) return WriteResult::kFull;
  if (size) std::memcpy(m_View + kPayloadOffset, payload, size);
  StoreI32(m_View + kLengthOffset, static_cast<int32_t>(size));
  StoreI32(m_View + kValueOffset, value);
  m_View[kFullFlagOffset] = kSlotFull;
  return WriteResult::kWritten;
}

MailSlot::ReadResult MailSlot::Peek(int32_t& value, const uint8_t*& payload, uint32_t& length) const {
  value = 0;
  payload = nullptr;
  length = 0;
  if (!IsFull()) return ReadResult::kEmpty;
  // Read once: a peer that ignores the slot lock may change it under us.
  const int32_t n = Length();
  if (n < 0 || static_cast<uint32_t>(n) > MaxPayload()) return ReadResult::kDamaged;
  value = Value();
  payload = m_View + kPayloadOffset;
  length = static_cast<uint32_t>(n);
  return ReadResult::kMail;
}

void MailSlot::Clear() {
  if (!Valid()) return;
  m_View[kFullFlagOffset] = kSlotEmpty;
  StoreI32(m_View + kLengthOffset, 0);
  StoreI32(m_View + kValueOffset, 0);
}

}  // namespace platform::mail
