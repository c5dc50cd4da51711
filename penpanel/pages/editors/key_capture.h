#pragma once
// Key capture of the key and dial editors: what one event of the keyboard
// hook adds to a key list. The held Shift, Ctrl, Alt and Win keys only set
// the modifier mask; any other key is appended with the mask and clears them.
// A key already down (auto-repeat) is not added again.

#include "penpanel/base/modifier_keys.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace penpanel {

inline constexpr size_t kMaxCapturedKeys = 16;

struct KeyCaptureState {
  uint16_t held = 0;     // modifier mask of the modifiers held
  uint32_t downKey = 0;  // the last non-modifier key pressed and not yet released
};

struct CapturedKey {
  bool add = false;  // false: the event changes no list
  uint16_t mask = 0;  // modifier mask
  uint32_t key = 0;   // 0: modifiers only
};

// One hook event (WM_KEYDOWN/WM_SYSKEYDOWN or a key-up) with its virtual-key code.
CapturedKey CaptureStep(KeyCaptureState& state, uint32_t message, uint32_t vk);

// Appends the key (when not 0) and ORs the mask in; a full list (16 codes)
// changes nothing and returns false.
template <typename T>
bool AddCapturedKeyTo(std::vector<T>& keys, uint16_t& mask, const CapturedKey& k) {
  if (keys.size() >= kMaxCapturedKeys) return false;
  if (k.key != 0) keys.push_back(static_cast<T>(k.key));
  mask |= k.mask;
  return true;
}

}  // namespace penpanel
