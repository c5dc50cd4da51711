/*
 * Builds one table of key names, sorted by code, and answers every look-up from it. KeysFromText
 * cuts text into UTF-8 characters and passes each to FindKeyByName, so it can only find names of
 * one character. NeedsExtendedFlag works on the code alone and does not consult the table.
 */
#include "penhost/output/key_names.h"

#include <algorithm>

#include "platform/inject/input_events.h"

namespace penhost::output {
namespace {

std::vector<ZKeyName> BuildTable() {
  std::vector<ZKeyName> t;
  t.reserve(kKeyNameCount);
  auto add = [&t](uint8_t code, std::string name) { t.push_back({code, std::move(name)}); };
  for (int i = 0; i <= 9; ++i) add(static_cast<uint8_t>(0x30 + i), std::string(1, char('0' + i)));
  for (int i = 0; i < 26; ++i) add(static_cast<uint8_t>(0x41 + i), std::string(1, char('A' + i)));
  for (int i = 1; i <= 24; ++i) add(static_cast<uint8_t>(0x70 + i - 1), "F" + std::to_string(i));
  for (int i = 0; i <= 9; ++i) add(static_cast<uint8_t>(0x60 + i), "Numpad" + std::to_string(i));
  add(0x08, "Backspace");
  add(0x09, "Tab");
  add(0x0D, "Enter");
  add(0x1B, "Esc");
  add(0x20, "Space");
  add(0x21, "PageUp");
  add(0x22, "PageDown");
  add(0x23, "End");
  add(0x24, "Home");
  add(0x25, "\u2190");
  add(0x26, "\u2191");
  add(0x27, "\u2192");
  add(0x28, "\u2193");
  add(0x2C, "PrintScreen");
  add(0x2D, "Insert");
  add(0x2E, "Delete");
  add(0x6A, "Numpad*");
  add(0x6B, "Numpad+");
  add(0x6D, "Numpad-");
  add(0x6E, "Numpad.");
  add(0x6F, "Numpad/");
  add(0xBA, ";");
  add(0xBB, "=");
  add(0xBC, ",");
  add(0xBD, "-");
  add(0xBE, ".");
  add(0xBF, "/");
  add(0xC0, "`");
  add(0xDB, "[");
  add(0xDC, "\\");
  add(0xDD, "]");
  add(0xDE, "'");
  add(0xDF, "!");
  add(0xE2, "<");
  // The entries above are added by group, not by code, so the order KeyNameTable promises comes
  // from this sort.
  std::sort(t.begin(), t.end(), [](const ZKeyName& a, const ZKeyName& b) { return a.code < b.code; });
  return t;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
  // The lead byte gives the length: the arrow U+2190 starts with 0xE2 and takes 3 bytes.
  // Continuation bytes (0x80 to 0xBF) and 0xF8 upwards count as 1, so the caller always moves on.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

const std::vector<ZKeyName>& KeyNameTable() {
  // Built on the first call; C++ makes this initialisation happen once even when several threads
  // arrive together.
  static const std::vector<ZKeyName> table = BuildTable();
  return table;
}

ZKeyName FindKeyByName(std::string_view name) {
  for (const ZKeyName& k : KeyNameTable()) {
    if (k.name == name) return k;
  }
  return {0, std::string(name)};
}

std::vector<uint8_t> KeysFromText(std::string_view text) {
  std::vector<uint8_t> keys;
  for (size_t i = 0; i < text.size();) {
    // The length is cut to what is left, so a sequence broken off at the end of the text stays in
    // bounds.
    const size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    // "F1" therefore gives the keys F and 1 (0x46, 0x31), not the function key, and a lower-case
    // "a" gives 0.
    keys.push_back(FindKeyByName(text.substr(i, n)).code);
    i += n;
  }
  return keys;
}

uint32_t NeedsExtendedFlag(uint8_t code) {
  const bool plain = code == 0x20 || code == 0x0D || (code >= 0x41 && code <= 0x5A) ||
                     (code >= 0x30 && code <= 0x39) || (code >= 0x60 && code <= 0x6F) ||
                     (code >= 0xBD && code <= 0xDE) || (code >= 0x70 && code <= 0x87);
  return plain ? 0 : platform::KEYEVENTF_EXTENDEDKEY;
}

}  // namespace penhost::output
