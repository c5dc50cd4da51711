#pragma once
// The wire level of local mail, shared by every program of the suite.
//
// A mailbox with configured name "X" has the kernel name FormatMailName("X")
// (the marker followed by X). Its section and owner lock are those of
// named_section.h, its slot lock that of slot_lock.h. The section holds one
// slot (integers little-endian):
//   offset 0  u8   full flag: 0 empty, otherwise it holds a message
//   offset 1  i32  value (kJsonMailValue: UTF-8 JSON text)
//   offset 5  i32  length N
//   offset 9  N    payload, no terminating zero
// Writers and the owner's reader touch the slot only under the slot lock.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::mail {

inline constexpr std::string_view kMailMarker = "Kmerbul7x38qe92h41pwvo627y8ng3j";
static_assert(kMailMarker.size() == 31);

inline constexpr uint32_t kFullFlagOffset = 0;
inline constexpr uint32_t kValueOffset = 1;
inline constexpr uint32_t kLengthOffset = 5;
inline constexpr uint32_t kPayloadOffset = 9;
inline constexpr uint8_t kSlotEmpty = 0;
inline constexpr uint8_t kSlotFull = 1;
inline constexpr int32_t kJsonMailValue = 666;

// The kernel name of a mailbox: `name` unchanged when it already begins with
// the marker, else the marker put in front. In strip mode every occurrence of
// the marker is removed instead, giving back the configured name.
std::string FormatMailName(std::string_view name, bool strip = false);

// True while the owner of the mailbox configured as `name` lives. Creates nothing.
bool IsMailExist(std::string_view name);

// The slot of a mapped mailbox view. The caller holds the slot lock.
class MailSlot {
 public:
  enum class WriteResult { kWritten, kFull, kTooLarge };
  enum class ReadResult { kMail, kEmpty, kDamaged };

  MailSlot(uint8_t* view, uint32_t viewSize) : m_View(view), m_Size(viewSize) {}

  // False when there is no view or it cannot hold the slot header.
  bool Valid() const { return m_View && m_Size >= kPayloadOffset; }
  uint32_t MaxPayload() const { return Valid() ? m_Size - kPayloadOffset : 0; }

  uint8_t Flag() const;
  int32_t Value() const;
  int32_t Length() const;
  bool IsFull() const { return Flag() != kSlotEmpty; }

  // Refuses a full slot or a payload beyond the view without touching the
  // slot; else writes payload, length, value and last the flag.
  WriteResult Write(int32_t value, const void* payload, uint32_t size);
  // The message in place. kDamaged when the slot is full but its length is
  // negative or reaches past the view; nothing is read beyond the view.
  ReadResult Peek(int32_t& value, const uint8_t*& payload, uint32_t& length) const;
  // Empties the slot: flag, length and value, in that order.
  void Clear();

 private:
  uint8_t* m_View;
  uint32_t m_Size;
};

}  // namespace platform::mail
