#pragma once
// Virtual-key codes and X keysyms, both ways. Shift, Ctrl, Alt and Win come
// back with their left- and right-hand codes (160-165, 91, 92), as a
// low-level keyboard hook reports them.

#include <cstdint>

namespace platform {

// 0 (NoSymbol) for a code without a key here.
uint32_t VkToKeySym(uint32_t vk);
// 0 for a keysym without a code; letters of either case give their letter.
uint32_t KeySymToVk(uint32_t keysym);

}  // namespace platform
