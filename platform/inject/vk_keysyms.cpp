#include "platform/inject/vk_keysyms.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace platform {
namespace {

// Keys outside the letter, digit, keypad-digit and function-key ranges. For
// a code listed twice the first row is the keysym it is typed with.
constexpr std::array<std::pair<uint32_t, uint32_t>, 58> kNamedKeys{{
    {0x08, XK_BackSpace}, {0x09, XK_Tab}, {0x0C, XK_Clear}, {0x0D, XK_Return},
    {0x10, XK_Shift_L}, {0x11, XK_Control_L}, {0x12, XK_Alt_L}, {0x13, XK_Pause},
    {0x14, XK_Caps_Lock}, {0x1B, XK_Escape}, {0x20, XK_space}, {0x21, XK_Prior},
    {0x22, XK_Next}, {0x23, XK_End}, {0x24, XK_Home}, {0x25, XK_Left},
    {0x26, XK_Up}, {0x27, XK_Right}, {0x28, XK_Down}, {0x2C, XK_Print},
    {0x2D, XK_Insert}, {0x2E, XK_Delete}, {0x5B, XK_Super_L}, {0x5C, XK_Super_R},
    {0x5D, XK_Menu}, {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add}, {0x6D, XK_KP_Subtract},
    {0x6E, XK_KP_Decimal}, {0x6F, XK_KP_Divide}, {0x90, XK_Num_Lock}, {0x91, XK_Scroll_Lock},
    {0xA0, XK_Shift_L}, {0xA1, XK_Shift_R}, {0xA2, XK_Control_L}, {0xA3, XK_Control_R},
    {0xA4, XK_Alt_L}, {0xA5, XK_Alt_R}, {0xAD, XF86XK_AudioMute}, {0xAE, XF86XK_AudioLowerVolume},
    {0xAF, XF86XK_AudioRaiseVolume}, {0xB0, XF86XK_AudioNext}, {0xB1, XF86XK_AudioPrev},
    {0xB2, XF86XK_AudioStop}, {0xB3, XF86XK_AudioPlay}, {0xBA, XK_semicolon}, {0xBB, XK_equal},
    {0xBC, XK_comma}, {0xBD, XK_minus}, {0xBE, XK_period}, {0xBF, XK_slash},
    {0xC0, XK_grave}, {0xDB, XK_bracketleft}, {0xDC, XK_backslash}, {0xDD, XK_bracketright},
    {0xDE, XK_apostrophe}, {0xE2, XK_less}, {0x0D, XK_KP_Enter},
}};

// Keysyms that stand for a hand-specific code when read back.
constexpr std::array<std::pair<uint32_t, uint32_t>, 8> kSidedKeys{{
    {XK_Shift_L, 0xA0}, {XK_Shift_R, 0xA1}, {XK_Control_L, 0xA2}, {XK_Control_R, 0xA3},
    {XK_Alt_L, 0xA4}, {XK_Alt_R, 0xA5}, {XK_Meta_L, 0xA4}, {XK_Meta_R, 0xA5},
}};

}  // namespace

uint32_t VkToKeySym(uint32_t vk) {
  if (vk >= 0x30 && vk <= 0x39) return XK_0 + (vk - 0x30);
  if (vk >= 0x41 && vk <= 0x5A) return XK_a + (vk - 0x41);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  for (const auto& [code, sym] : kNamedKeys)
    if (code == vk) return sym;
  return 0;  // NoSymbol
}

uint32_t KeySymToVk(uint32_t keysym) {
  if (keysym >= XK_0 && keysym <= XK_9) return 0x30 + (keysym - XK_0);
  if (keysym >= XK_a && keysym <= XK_z) return 0x41 + (keysym - XK_a);
  if (keysym >= XK_A && keysym <= XK_Z) return 0x41 + (keysym - XK_A);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return 0x60 + (keysym - XK_KP_0);
  if (keysym >= XK_F1 && keysym <= XK_F24) return 0x70 + (keysym - XK_F1);
  for (const auto& [sym, code] : kSidedKeys)
    if (sym == keysym) return code;
  for (const auto& [code, sym] : kNamedKeys)
    if (sym == keysym) return code;
  return 0;
}

}  // namespace platform
