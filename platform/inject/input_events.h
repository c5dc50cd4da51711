#pragma once
// Keyboard and mouse input as the suite speaks it: virtual-key codes and the
// KEYEVENTF_/MOUSEEVENTF_ flags keep their Windows values, so callers and
// tests use the same numbers; each backend translates them at its edge.

#include <cstdint>

namespace platform {

// Key flags.
inline constexpr uint32_t KEYEVENTF_EXTENDEDKEY = 0x0001;
inline constexpr uint32_t KEYEVENTF_KEYUP = 0x0002;

// Mouse flags.
inline constexpr uint32_t MOUSEEVENTF_MOVE = 0x0001;
inline constexpr uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
inline constexpr uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
inline constexpr uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;
inline constexpr uint32_t MOUSEEVENTF_MIDDLEDOWN = 0x0020;
inline constexpr uint32_t MOUSEEVENTF_MIDDLEUP = 0x0040;
inline constexpr uint32_t MOUSEEVENTF_WHEEL = 0x0800;
inline constexpr uint32_t MOUSEEVENTF_HWHEEL = 0x1000;
inline constexpr uint32_t MOUSEEVENTF_VIRTUALDESK = 0x4000;
inline constexpr uint32_t MOUSEEVENTF_ABSOLUTE = 0x8000;

// One wheel notch.
inline constexpr int32_t WHEEL_DELTA = 120;
// Absolute coordinates span 0..kAbsoluteMax over the virtual desktop.
inline constexpr int32_t kAbsoluteMax = 65535;

// Virtual keys named by the driver's code.
inline constexpr uint8_t VK_BACK = 0x08;
inline constexpr uint8_t VK_TAB = 0x09;
inline constexpr uint8_t VK_RETURN = 0x0D;
inline constexpr uint8_t VK_SHIFT = 0x10;
inline constexpr uint8_t VK_CONTROL = 0x11;
inline constexpr uint8_t VK_MENU = 0x12;
inline constexpr uint8_t VK_ESCAPE = 0x1B;
inline constexpr uint8_t VK_SPACE = 0x20;
inline constexpr uint8_t VK_DELETE = 0x2E;
inline constexpr uint8_t VK_LWIN = 0x5B;
inline constexpr uint8_t VK_RWIN = 0x5C;
inline constexpr uint8_t VK_LSHIFT = 0xA0;
inline constexpr uint8_t VK_RSHIFT = 0xA1;
inline constexpr uint8_t VK_LCONTROL = 0xA2;
inline constexpr uint8_t VK_RCONTROL = 0xA3;
inline constexpr uint8_t VK_LMENU = 0xA4;
inline constexpr uint8_t VK_RMENU = 0xA5;
inline constexpr uint8_t VK_VOLUME_MUTE = 0xAD;
inline constexpr uint8_t VK_VOLUME_DOWN = 0xAE;
inline constexpr uint8_t VK_VOLUME_UP = 0xAF;
inline constexpr uint8_t VK_MEDIA_NEXT_TRACK = 0xB0;
inline constexpr uint8_t VK_MEDIA_PREV_TRACK = 0xB1;
inline constexpr uint8_t VK_MEDIA_PLAY_PAUSE = 0xB3;

enum class InputType : uint32_t { Mouse = 0, Keyboard = 1 };  // INPUT_MOUSE, INPUT_KEYBOARD

struct MouseInput {
  int32_t dx = 0;  // 0..65535 with MOUSEEVENTF_ABSOLUTE, else a relative move in mickeys
  int32_t dy = 0;
  int32_t mouseData = 0;  // wheel amount (multiples of WHEEL_DELTA per notch)
  uint32_t flags = 0;     // MOUSEEVENTF_*
  uint32_t time = 0;
  uint64_t extraInfo = 0;
};

struct KeyInput {
  uint16_t vk = 0;
  uint16_t scan = 0;
  uint32_t flags = 0;  // KEYEVENTF_*
  uint32_t time = 0;
  uint64_t extraInfo = 0;
};

// One input of a batch; `type` says which member holds it.
struct Input {
  InputType type = InputType::Mouse;
  MouseInput mi;
  KeyInput ki;

  static Input Mouse(int32_t dx, int32_t dy, int32_t mouseData, uint32_t flags, uint64_t extra) {
    Input in;
    in.type = InputType::Mouse;
    in.mi = MouseInput{dx, dy, mouseData, flags, 0, extra};
    return in;
  }
  static Input Key(uint16_t vk, uint16_t scan, uint32_t flags, uint64_t extra) {
    Input in;
    in.type = InputType::Keyboard;
    in.ki = KeyInput{vk, scan, flags, 0, extra};
    return in;
  }
};

}  // namespace platform
