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
  if (vk == kVkLCtrl || vk == kVkRCtrl) SetModifier(s.held, kModCtrl, down);
  else if (vk == kVkLShift || vk == kVkRShift) SetModifier(s.held, kModShift, down);
  else if (vk == kVkLAlt || vk == kVkRAlt) SetModifier(s.held, kModAlt, down);
  else if (vk == kVkLWin || vk == kVkRWin) SetModifier(s.held, kModWin, down);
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
  if (IsModifierKey(vk) || (vk >= kVkLShift && vk <= kVkRAlt)) return {true, s.held, 0};
  if (vk == s.downKey) return {};  // auto-repeat of the key still held
  s.downKey = vk;
  const CapturedKey k{true, s.held, vk & 0xFF};
  s.held = 0;
  return k;
}

}  // namespace penpanel
