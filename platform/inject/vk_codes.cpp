#include "platform/inject/vk_codes.h"

#include <linux/input-event-codes.h>

#include <array>

namespace platform {
namespace {

struct KeyCodes {
  uint16_t scan = 0;
  uint16_t key = 0;
};

using Table = std::array<KeyCodes, 256>;

Table BuildTable() {
  Table t{};
  auto set = [&t](uint16_t vk, uint16_t scan, uint16_t key) { t[vk] = {scan, key}; };
  set(0x08, 0x0E, KEY_BACKSPACE);
  set(0x09, 0x0F, KEY_TAB);
  set(0x0D, 0x1C, KEY_ENTER);
  set(0x10, 0x2A, KEY_LEFTSHIFT);
  set(0x11, 0x1D, KEY_LEFTCTRL);
  set(0x12, 0x38, KEY_LEFTALT);
  set(0x14, 0x3A, KEY_CAPSLOCK);
  set(0x1B, 0x01, KEY_ESC);
  set(0x20, 0x39, KEY_SPACE);
  set(0x21, 0x49, KEY_PAGEUP);
  set(0x22, 0x51, KEY_PAGEDOWN);
  set(0x23, 0x4F, KEY_END);
  set(0x24, 0x47, KEY_HOME);
  set(0x25, 0x4B, KEY_LEFT);
  set(0x26, 0x48, KEY_UP);
  set(0x27, 0x4D, KEY_RIGHT);
  set(0x28, 0x50, KEY_DOWN);
  set(0x2C, 0x54, KEY_SYSRQ);
  set(0x2D, 0x52, KEY_INSERT);
  set(0x2E, 0x53, KEY_DELETE);
  // Digits and letters: the Linux codes of these keys equal their scan codes.
  constexpr uint8_t kDigits[] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
  for (int i = 0; i < 10; ++i) set(static_cast<uint16_t>(0x30 + i), kDigits[i], kDigits[i]);
  constexpr uint8_t kLetters[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) set(static_cast<uint16_t>(0x41 + i), kLetters[i], kLetters[i]);
  set(0x5B, 0x5B, KEY_LEFTMETA);
  set(0x5C, 0x5C, KEY_RIGHTMETA);
  constexpr uint8_t kPad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  for (int i = 0; i < 10; ++i) set(static_cast<uint16_t>(0x60 + i), kPad[i], kPad[i]);
  set(0x6A, 0x37, KEY_KPASTERISK);
  set(0x6B, 0x4E, KEY_KPPLUS);
  set(0x6D, 0x4A, KEY_KPMINUS);
  set(0x6E, 0x53, KEY_KPDOT);
  set(0x6F, 0x35, KEY_KPSLASH);
  for (int i = 0; i < 10; ++i) set(static_cast<uint16_t>(0x70 + i), static_cast<uint16_t>(0x3B + i),
                                   static_cast<uint16_t>(KEY_F1 + i));
  set(0x7A, 0x57, KEY_F11);
  set(0x7B, 0x58, KEY_F12);
  for (int i = 0; i < 11; ++i) set(static_cast<uint16_t>(0x7C + i), static_cast<uint16_t>(0x64 + i),
                                   static_cast<uint16_t>(KEY_F13 + i));
  set(0x87, 0x76, KEY_F24);
  set(0xA0, 0x2A, KEY_LEFTSHIFT);
  set(0xA1, 0x36, KEY_RIGHTSHIFT);
  set(0xA2, 0x1D, KEY_LEFTCTRL);
  set(0xA3, 0x1D, KEY_RIGHTCTRL);
  set(0xA4, 0x38, KEY_LEFTALT);
  set(0xA5, 0x38, KEY_RIGHTALT);
  set(0xAD, 0x20, KEY_MUTE);
  set(0xAE, 0x2E, KEY_VOLUMEDOWN);
  set(0xAF, 0x30, KEY_VOLUMEUP);
  set(0xB0, 0x19, KEY_NEXTSONG);
  set(0xB1, 0x10, KEY_PREVIOUSSONG);
  set(0xB3, 0x22, KEY_PLAYPAUSE);
  set(0xBA, 0x27, KEY_SEMICOLON);
  set(0xBB, 0x0D, KEY_EQUAL);
  set(0xBC, 0x33, KEY_COMMA);
  set(0xBD, 0x0C, KEY_MINUS);
  set(0xBE, 0x34, KEY_DOT);
  set(0xBF, 0x35, KEY_SLASH);
  set(0xC0, 0x29, KEY_GRAVE);
  set(0xDB, 0x1A, KEY_LEFTBRACE);
  set(0xDC, 0x2B, KEY_BACKSLASH);
  set(0xDD, 0x1B, KEY_RIGHTBRACE);
  set(0xDE, 0x28, KEY_APOSTROPHE);
  set(0xE2, 0x56, KEY_102ND);
  return t;
}

const Table& Codes() {
  static const Table table = BuildTable();
  return table;
}

}  // namespace

uint16_t VkToScan1(uint16_t vk) { return vk < 256 ? Codes()[vk].scan : 0; }
uint16_t VkToLinuxKey(uint16_t vk) { return vk < 256 ? Codes()[vk].key : 0; }

}  // namespace platform
