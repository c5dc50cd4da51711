#include "penpanel/driverlink/key_name_table.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

TEST(KeyNameTable, LookupsBothWays) {
  EXPECT_EQ(KeyNameTableSize(), 105);
  EXPECT_EQ(KeyCodeToName(108).name, "ErrKeyCode");
  EXPECT_EQ(KeyCodeToName(108).code, 108);
  EXPECT_EQ(KeyCodeToName(37).name, QString::fromUtf8("\u2190"));
  EXPECT_EQ(KeyCodeToName(220).name, "\\");
  EXPECT_EQ(KeyCodeToName(135).name, "F24");
  EXPECT_EQ(KeyCodeToName(105).name, "Numpad9");
  EXPECT_EQ(KeyNameToCode("A").code, 65);
  EXPECT_EQ(KeyNameToCode("T").code, 84);
  EXPECT_EQ(KeyNameToCode("H").code, 72);
  const KeyCodeName lower = KeyNameToCode("a");
  EXPECT_EQ(lower.code, 0);
  EXPECT_EQ(lower.name, "a");
  // Every name maps back to its own code.
  for (int c = 0; c < 256; ++c) {
    const KeyCodeName k = KeyCodeToName(static_cast<uint8_t>(c));
    if (k.name != "ErrKeyCode") {
      EXPECT_EQ(KeyNameToCode(k.name).code, c) << c;
    }
  }
}

TEST(KeyNameTable, ShiftTexts) {
  QString text;
  EXPECT_FALSE(ShiftedKeyText(186, text));
  EXPECT_EQ(text, "ErrKeyCode");
  EXPECT_TRUE(ShiftedKeyText(48, text));
  EXPECT_EQ(text, ")");
  EXPECT_TRUE(ShiftedKeyText(221, text));
  EXPECT_EQ(text, "}");
}

TEST(KeyNameTable, Classification) {
  for (unsigned c : {41u, 42u, 43u, 47u, 124u, 135u}) EXPECT_FALSE(IsCombinableKey(c)) << c;
  for (unsigned c : {16u, 200u, 8u, 65u, 123u}) EXPECT_TRUE(IsCombinableKey(c)) << c;
  EXPECT_TRUE(IsEditingKey(20));
  EXPECT_FALSE(IsEditingKey(33));
  EXPECT_TRUE(IsFunctionKey(123));
  EXPECT_FALSE(IsFunctionKey(124));
  EXPECT_TRUE(IsDigitKey(96));
  EXPECT_TRUE(IsNumpadOperatorKey(108));
  EXPECT_TRUE(IsModifierKey(92));
  EXPECT_FALSE(IsOemKey(227));
}

}  // namespace
}  // namespace penpanel
