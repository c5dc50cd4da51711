#pragma once
// Top-level collections of a HID report descriptor, as Windows would list
// them (one interface per application collection).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::linuxdev {

struct TopLevelCollection {
  uint16_t usagePage = 0;
  uint16_t usage = 0;
};

// Walks short and long items; stops quietly at a truncated item. A descriptor
// without any application collection gives one collection with usage 0.
std::vector<TopLevelCollection> ParseTopLevelCollections(const uint8_t* data, size_t size);

}  // namespace platform::linuxdev
