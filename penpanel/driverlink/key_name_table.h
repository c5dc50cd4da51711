#pragma once
// The one table between Windows virtual-key codes and their display names,
// the Shift texts of the keys, and the key classification tests of the key
// editors and the hot-key capture.

#include <QString>

#include <cstdint>

namespace penpanel {

struct KeyCodeName {
  uint8_t code = 0;
  QString name;
};

inline constexpr const char* kErrKeyCode = "ErrKeyCode";

KeyCodeName KeyCodeToName(uint8_t code);
KeyCodeName KeyNameToCode(const QString& name);
bool ShiftedKeyText(uint8_t code, QString& text);

bool IsDigitKey(unsigned code);
bool IsLetterKey(unsigned code);
bool IsFunctionKey(unsigned code);
bool IsNumpadOperatorKey(unsigned code);
bool IsNavigationKey(unsigned code);
bool IsEditingKey(unsigned code);
bool IsOemKey(unsigned code);
bool IsModifierKey(unsigned code);
bool IsCombinableKey(unsigned code);

// Number of rows of the key-name table (for the data test).
int KeyNameTableSize();

}  // namespace penpanel
