#include "penpanel/pages/editors/key_capture.h"

#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/key_name_table.h"
#include "penpanel/shell/input_hook.h"

namespace penpanel {
namespace {

constexpr uint32_t kVkLWin = 91, kVkRWin = 92;
constexpr uint32_t kVkLShift = 160, kVkRShift = 161;
constexpr uint32_t kVkLCtrl = 162, kVkRCtrl = 163;
constexpr uint32_t kVkLAlt = 164, kVkRAlt = 165;

void SetHeld(KeyCaptureState& s, uint32_t vk, bool down) {
  if (vk == kVkLCtrl || vk == kVkRCtrl) s.ctrl = down;
  else if (vk == kVkLShift || vk == kVkRShift) s.shift = down;
  else if (vk == kVkLAlt || vk == kVkRAlt) s.alt = down;
  else if (vk == kVkLWin || vk == kVkRWin) s.win = down;
}

uint16_t HeldMask(const KeyCaptureState& s) {
  return static_cast<uint16_t>((s.ctrl ? kModCtrl : 0) | (s.shift ? kModShift : 0) | (s.alt ? kModAlt : 0) |
                               (s.win ? kModWin : 0));
}

}  // namespace

CapturedKey CaptureStep(KeyCaptureState& s, uint32_t message, uint32_t vk) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (!down) {
    SetHeld(s, vk, false);
    if (vk == s.downKey) s.downKey = 0;
    return {};
  }
  SetHeld(s, vk, true);
  if (IsModifierKey(vk) || (vk >= kVkLShift && vk <= kVkRAlt)) return {true, HeldMask(s), 0};
  if (vk == s.downKey) return {};  // auto-repeat of the key still held
  s.downKey = vk;
  const CapturedKey k{true, HeldMask(s), vk & 0xFF};
  s.shift = s.ctrl = s.alt = s.win = false;
  return k;
}

}  // namespace penpanel
