#pragma once
// The modifier-key set: one mask (1 Ctrl, 2 Shift, 4 Alt, 8 Win) wherever
// Penpanel holds, stores or shows held modifiers: key records' CombKeyMask and
// ModifyKeyForMouse, the editors' key capture and the hot keys. The four flags
// of a stored hot key and a hot key's registration bits are made from it at
// their edges.

#include <cstdint>

namespace penpanel {

inline constexpr uint32_t kModCtrl = 1;
inline constexpr uint32_t kModShift = 2;
inline constexpr uint32_t kModAlt = 4;
inline constexpr uint32_t kModWin = 8;

// The mask of the four flags a stored hot key keeps.
constexpr uint16_t ModifierMaskOf(bool shift, bool ctrl, bool alt, bool win) {
  return static_cast<uint16_t>((ctrl ? kModCtrl : 0) | (shift ? kModShift : 0) | (alt ? kModAlt : 0) |
                               (win ? kModWin : 0));
}

constexpr bool HasModifier(uint32_t mask, uint32_t bit) { return (mask & bit) != 0; }

// Sets or clears one bit of the mask.
constexpr void SetModifier(uint16_t& mask, uint32_t bit, bool on) {
  mask = static_cast<uint16_t>(on ? (mask | bit) : (mask & ~bit));
}

}  // namespace penpanel
