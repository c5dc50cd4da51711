/*
 * Pins the mailbox format that separate programs must agree on: how a name gets or loses its
 * marker, and the exact bytes of a slot. The slot tests lay MailSlot over a plain byte vector, so
 * they can compare raw bytes after Write or plant a damaged header before Peek. A slot goes from
 * empty to full by Write and back by Clear.
 */
#include "platform/ipc/mail_wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace platform::mail {
namespace {

const std::string kMarker(kMailMarker);

// Marking looks only at the front: a name that starts with the marker stays as it is, while one
// that merely ends with it still gets one in front. Stripping removes the marker wherever it
// stands, so A, marker, B, marker becomes AB.
TEST(FormatMailName, MarksOnceAndStripsEveryMarker) {
  struct Case {
    std::string name;
    bool strip;
    std::string want;
  } cases[] = {
      {"NORVI_DriverMail", false, kMarker + "NORVI_DriverMail"},
      {kMarker + "NORVI_DriverMail", false, kMarker + "NORVI_DriverMail"},
      {"A" + kMarker, false, kMarker + "A" + kMarker},
      {"", false, kMarker},
      {kMarker + "NORVI_DriverMail", true, "NORVI_DriverMail"},
      {"A" + kMarker + "B" + kMarker, true, "AB"},
      {"NoMarker", true, "NoMarker"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMailName(c.name, c.strip), c.want) << c.name << " strip=" << c.strip;
  }
  EXPECT_EQ(FormatMailName(FormatMailName("NORVI_CfgAppMail"), true), "NORVI_CfgAppMail");
}

TEST(MailSlot, WritesTheWireLayout) {
  // The 0xEE filling shows that Write sets each header byte itself; only the flag byte must be 0
  // beforehand, or the slot would count as full.
  std::vector<uint8_t> view(64, 0xEE);
  view[0] = 0;
  MailSlot slot(view.data(), static_cast<uint32_t>(view.size()));
  const char json[] = "{\"cmd\":2}";
  ASSERT_EQ(slot.Write(kJsonMailValue, json, 9), MailSlot::WriteResult::kWritten);
  // One flag byte, then value and length as little-endian 32-bit integers, then the payload
  // without a terminating NUL. 9A 02 00 00 is 0x029A = 666, and 09 00 00 00 is the nine characters
  // of the JSON text.
  const uint8_t want[] = {0x01, 0x9A, 0x02, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00,
                          '{',  '"',  'c',  'm',  'd',  '"',  ':',  '2',  '}'};
  EXPECT_EQ(std::memcmp(view.data(), want, sizeof want), 0);
  // The first mail has not been cleared, so a second one is refused rather than written over it.
  EXPECT_EQ(slot.Write(1, "x", 1), MailSlot::WriteResult::kFull);

  int32_t value = 0;
  const uint8_t* payload = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(slot.Peek(value, payload, length), MailSlot::ReadResult::kMail);
  EXPECT_EQ(value, kJsonMailValue);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload), length), json);
  slot.Clear();
  EXPECT_EQ(slot.Flag(), 0);
  EXPECT_EQ(slot.Value(), 0);
  EXPECT_EQ(slot.Length(), 0);
  EXPECT_EQ(slot.Peek(value, payload, length), MailSlot::ReadResult::kEmpty);
}

TEST(MailSlot, PayloadLimitIsTheViewLessNineToTheByte) {
  std::vector<uint8_t> view(10240, 0);
  MailSlot slot(view.data(), 10240);
  // The header takes 1 + 4 + 4 = 9 bytes, so 10240 - 9 = 10231 remain. The last payload byte then
  // lands at index 9 + 10230 = 10239, the end of the view.
  EXPECT_EQ(slot.MaxPayload(), 10231u);
  std::vector<uint8_t> big(10232, 'a');
  EXPECT_EQ(slot.Write(666, big.data(), 10232), MailSlot::WriteResult::kTooLarge);
  // The size is checked before anything is stored: a refused write leaves even the flag at 0.
  EXPECT_TRUE(std::all_of(view.begin(), view.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(slot.Write(666, big.data(), 10231), MailSlot::WriteResult::kWritten);
  EXPECT_EQ(slot.Length(), 10231);
  EXPECT_EQ(view.back(), 'a');
  // A full slot still refuses an oversized payload without change.
  EXPECT_EQ(slot.Write(1, big.data(), 10232), MailSlot::WriteResult::kTooLarge);
  EXPECT_EQ(slot.Value(), 666);
}

// The length is a signed field that another process can fill with anything, so Peek must check
// both ends of the range. In a 64-byte view the payload may have 64 - 9 = 55 bytes: 56 is the
// first bad length above, -1 the first below.
TEST(MailSlot, ALengthOutsideTheViewIsDamagedAndNeverRead) {
  struct Case {
    const char* what;
    int32_t length;
  } cases[] = {{"minus one", -1}, {"most negative", INT32_MIN}, {"one past", 56}, {"huge", INT32_MAX}};
  for (const Case& c : cases) {
    // Exactly the view, so the address sanitizer sees any read past it.
    std::vector<uint8_t> view(64, 0);
    MailSlot slot(view.data(), 64);
    view[0] = 1;
    // The length field starts at offset 5, behind the flag and the value, so it is not aligned for
    // an int32_t and is copied bytewise.
    std::memcpy(view.data() + kLengthOffset, &c.length, 4);
    int32_t value = 7;
    // Starts out non-null, as length starts at 9, so the checks below prove that Peek resets both
    // on damage.
    const uint8_t* payload = view.data();
    uint32_t length = 9;
    EXPECT_EQ(slot.Peek(value, payload, length), MailSlot::ReadResult::kDamaged) << c.what;
    EXPECT_EQ(payload, nullptr) << c.what;
    EXPECT_EQ(length, 0u) << c.what;
  }
  std::vector<uint8_t> exact(64, 0);
  MailSlot slot(exact.data(), 64);
  exact[0] = 1;
  int32_t last = 55;
  std::memcpy(exact.data() + kLengthOffset, &last, 4);
  int32_t value;
  const uint8_t* payload;
  uint32_t length;
  EXPECT_EQ(slot.Peek(value, payload, length), MailSlot::ReadResult::kMail);
  EXPECT_EQ(length, 55u);
}

TEST(MailSlot, AViewTooSmallForTheHeaderHoldsNothing) {
  // One byte short of the nine-byte header. The flag byte is 1, yet the slot must not report
  // itself full, because the view as a whole is unusable.
  std::vector<uint8_t> view(8, 1);
  MailSlot slot(view.data(), 8);
  EXPECT_FALSE(slot.Valid());
  EXPECT_FALSE(slot.IsFull());
  // Even an empty payload needs the header, hence kTooLarge for a length of 0.
  EXPECT_EQ(slot.Write(1, nullptr, 0), MailSlot::WriteResult::kTooLarge);
  MailSlot none(nullptr, 0);
  EXPECT_FALSE(none.IsFull());
}

}  // namespace
}  // namespace platform::mail
