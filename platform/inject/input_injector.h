#pragma once
// Keyboard and mouse injection with the cursor and key-state queries that go
// with it (the SendInput family). Backends: XTest on X11, uinput elsewhere,
// and the simulation that records every batch in the simulation folder.

#include <cstdint>
#include <span>

#include "platform/inject/input_events.h"

namespace platform {

class IInputInjector {
 public:
  virtual ~IInputInjector() = default;
  // Injects the batch in order, as one call; returns how many inputs went out.
  // Safe from any thread.
  virtual unsigned SendInput(std::span<const Input> batch) = 0;
  // The set-1 scan code of a virtual key (MapVirtualKey VK_TO_VSC); 0 unknown.
  virtual uint16_t VkToScan(uint16_t vk) = 0;
  // Extra information of the current message; 0 here.
  virtual uint64_t MessageExtraInfo() = 0;
  // Cursor position in screen pixels; false when the desktop cannot tell.
  virtual bool GetCursorPos(int32_t& x, int32_t& y) = 0;
  virtual bool SetCursorPos(int32_t x, int32_t y) = 0;
  // Whether the key is down now (GetKeyState(vk) < 0).
  virtual bool IsKeyDown(uint16_t vk) = 0;
  // A mouse is present and its left and right buttons are swapped.
  virtual bool ButtonsSwapped() = 0;
};

}  // namespace platform
