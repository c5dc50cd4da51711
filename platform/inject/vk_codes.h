#pragma once
// Translation of virtual-key codes at the edge: the set-1 scan code a key
// reports (MapVirtualKey VK_TO_VSC) and the Linux input key code a uinput
// keyboard sends for it. Keys without a counterpart give 0.

#include <cstdint>

namespace platform {

uint16_t VkToScan1(uint16_t vk);
uint16_t VkToLinuxKey(uint16_t vk);

}  // namespace platform
