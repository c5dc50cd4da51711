#pragma once
// The key-name table (names such as "F13", "]" or "←" to virtual-key codes)
// and the rule that decides which keys carry the extended-key flag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace penhost::output {

inline constexpr size_t kKeyNameCount = 104;

struct ZKeyName {
  uint8_t code = 0;
  std::string name;  // UTF-8
};

// Exact, case-sensitive look-up in table order; code 0 (and the name asked
// for) when the name is not in the table.
ZKeyName FindKeyByName(std::string_view name);
// Each character of `text` (UTF-8) looked up as a one-character name; 0 for
// characters not in the table.
std::vector<uint8_t> KeysFromText(std::string_view text);
// 0 or KEYEVENTF_EXTENDEDKEY.
uint32_t NeedsExtendedFlag(uint8_t code);
// The whole table in code order.
const std::vector<ZKeyName>& KeyNameTable();

}  // namespace penhost::output
