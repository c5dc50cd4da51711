/*
 * Two lookup tables are built on first use and serve the name functions: one gives each listed key
 * code its display name, the other its text under Shift. KeyCodeToName and KeyNameToCode read the
 * name table in opposite directions. The Is...Key tests use number ranges and no table, so a code
 * can pass a test and still have no name: 193 is in the range of IsOemKey, but its name comes back
 * as kErrKeyCode.
 */
#include "penpanel/driverlink/key_name_table.h"

#include <map>

namespace penpanel {
namespace {

using KeyMap = std::map<uint8_t, QString>;

// The table is a function-local static, so the first caller builds it and later callers share it.
// The map is sorted by code, so a search by name meets the lowest matching code first.
const KeyMap& NameTable() {
  static const KeyMap table = [] {
    KeyMap t;
    for (int c = 48; c <= 57; ++c) t[c] = QString(QChar(c));
    for (int c = 65; c <= 90; ++c) t[c] = QString(QChar(c));
    // Code 112 gives F1 and 135 gives F24, while IsFunctionKey accepts codes only up to 123, which
    // is F12.
    for (int c = 112; c <= 135; ++c) t[c] = QStringLiteral("F%1").arg(c - 111);
    const std::pair<uint8_t, const char*> named[] = {
        {8, "Backspace"},  {9, "Tab"},          {13, "Enter"},  {27, "Esc"},      {20, "Caps"},
        {32, "Space"},     {33, "PageUp"},      {34, "PageDown"}, {35, "End"},    {36, "Home"},
        {37, "\u2190"},    {38, "\u2191"},      {39, "\u2192"}, {40, "\u2193"},   {44, "PrintScreen"},
        {45, "Insert"},    {46, "Delete"},      {106, "Numpad*"}, {107, "Numpad+"}, {109, "Numpad-"},
        {110, "Numpad."},  {111, "Numpad/"},    {186, ";"},     {187, "="},       {188, ","},
        {189, "-"},        {190, "."},          {191, "/"},     {192, "`"},       {219, "["},
        {220, "\\"},       {221, "]"},          {222, "'"},     {223, "!"},       {226, "<"}};
    for (const auto& [code, name] : named) t[code] = QString::fromUtf8(name);
    for (int c = 96; c <= 105; ++c) t[c] = QStringLiteral("Numpad%1").arg(c - 96);
    return t;
  }();
  return table;
}

const KeyMap& ShiftTable() {
  static const KeyMap table = [] {
    KeyMap t;
    const char* digits = ")!@#$%^&*(";
    // The string is indexed by digit, 0 first: code 49 is index 1 and gives "!".
    for (int c = 48; c <= 57; ++c) t[c] = QString(QChar(digits[c - 48]));
    const std::pair<uint8_t, char> oem[] = {{187, '+'}, {188, '<'}, {189, '_'}, {190, '>'},
                                            {191, '?'}, {192, '~'}, {219, '{'}, {221, '}'}};
    for (const auto& [code, text] : oem) t[code] = QString(QChar(text));
    return t;
  }();
  return table;
}

bool InRange(unsigned code, unsigned lo, unsigned hi) { return code >= lo && code <= hi; }

}  // namespace

KeyCodeName KeyCodeToName(uint8_t code) {
  const auto& t = NameTable();
  auto it = t.find(code);
  return {code, it == t.end() ? QString(kErrKeyCode) : it->second};
}

KeyCodeName KeyNameToCode(const QString& name) {
  // The match is exact and case-sensitive: "E" gives 69, while "e" gives code 0 with the text
  // handed back. No table row has code 0, so 0 means not found.
  for (const auto& [code, text] : NameTable()) {
    if (text == name) return {code, text};
  }
  return {0, name};
}

bool ShiftedKeyText(uint8_t code, QString& text) {
  const auto& t = ShiftTable();
  auto it = t.find(code);
  // The text is overwritten on failure too, so callers must test the result before showing it.
  text = it == t.end() ? QString(kErrKeyCode) : it->second;
  return it != t.end();
}

bool IsDigitKey(unsigned c) { return InRange(c, 48, 57) || InRange(c, 96, 105); }
bool IsLetterKey(unsigned c) { return InRange(c, 65, 90); }
bool IsFunctionKey(unsigned c) { return InRange(c, 112, 123); }
bool IsNumpadOperatorKey(unsigned c) { return InRange(c, 106, 111); }
bool IsNavigationKey(unsigned c) { return InRange(c, 33, 40); }
bool IsEditingKey(unsigned c) {
  return c == 8 || c == 9 || c == 13 || c == 20 || c == 27 || c == 32 || InRange(c, 44, 46);
}
bool IsOemKey(unsigned c) { return InRange(c, 186, 226); }
bool IsModifierKey(unsigned c) { return c == 16 || c == 17 || c == 18 || c == 91 || c == 92; }
bool IsCombinableKey(unsigned c) {
  return c == 8 || c == 9 || c == 13 || c == 20 || c == 27 || InRange(c, 32, 40) ||
         InRange(c, 44, 46) || InRange(c, 48, 57) || InRange(c, 65, 90) || InRange(c, 96, 123) ||
         InRange(c, 186, 226) || IsModifierKey(c);
}

int KeyNameTableSize() { return static_cast<int>(NameTable().size()); }

}  // namespace penpanel
