/*
 * Walks the items of a HID report descriptor once and notes page and usage of each application
 * collection at the outermost level. For example 05 0D 09 02 A1 01 C0 sets page 0x0D and usage 2,
 * then opens and closes one collection, which gives {0x0D, 2}.
 */
#include "platform/device/linux/report_descriptor.h"

namespace platform::linuxdev {
namespace {

constexpr uint8_t kLongItemPrefix = 0xFE;
constexpr uint8_t kTagCollection = 0xA0;     // main item, type 0, tag 0xA
constexpr uint8_t kTagEndCollection = 0xC0;
constexpr uint8_t kTagUsagePage = 0x04;      // global
constexpr uint8_t kTagPush = 0xA4;
constexpr uint8_t kTagPop = 0xB4;
constexpr uint8_t kTagUsage = 0x08;          // local
constexpr uint8_t kCollectionApplication = 0x01;
constexpr int kMaxPushDepth = 16;

}  // namespace

std::vector<TopLevelCollection> ParseTopLevelCollections(const uint8_t* data, size_t size) {
  std::vector<TopLevelCollection> out;
  uint16_t usagePage = 0;
  // Push and pop save only the usage page, the one global item that matters here.
  uint16_t pageStack[kMaxPushDepth];
  int pushed = 0;
  uint32_t usage = 0;
  bool haveUsage = false;
  bool usageExtended = false;
  int depth = 0;
  size_t pos = 0;
  while (pos < size) {
    const uint8_t prefix = data[pos];
    // Must come before the normal decoding, which would take 0xFE for a short item with two data
    // bytes. A long item has three header bytes, the second of which is its data length.
    if (prefix == kLongItemPrefix) {
      if (pos + 1 >= size) break;
      pos += 3 + static_cast<size_t>(data[pos + 1]);
      continue;
    }
    static constexpr size_t kSizes[4] = {0, 1, 2, 4};
    // The low two bits are a size code, where 3 means four bytes. Data is little-endian: 06 00 FF
    // gives 0xFF00.
    const size_t len = kSizes[prefix & 0x03];
    if (pos + 1 + len > size) break;
    uint32_t value = 0;
    for (size_t i = 0; i < len; ++i) value |= static_cast<uint32_t>(data[pos + 1 + i]) << (8 * i);
    const uint8_t tag = prefix & 0xFC;
    switch (tag) {
      case kTagUsagePage:
        usagePage = static_cast<uint16_t>(value);
        break;
      case kTagPush:
        if (pushed < kMaxPushDepth) pageStack[pushed++] = usagePage;
        break;
      case kTagPop:
        if (pushed > 0) usagePage = pageStack[--pushed];
        break;
      case kTagUsage:
        if (!haveUsage) {  // the first usage names the collection
          usage = value;
          usageExtended = len == 4;  // a 4-byte usage carries its own page in the high half
        }
        haveUsage = true;
        break;
      case kTagCollection:
        if (depth == 0 && value == kCollectionApplication) {
          // A four-byte usage 0x000D0002 gives page 0x0D and usage 2, whatever page is current.
          const uint16_t page = usageExtended ? static_cast<uint16_t>(usage >> 16) : usagePage;
          out.push_back({page, static_cast<uint16_t>(usage & 0xFFFF)});
        }
        // Collections of every kind count, so an application collection nested in another one is
        // not listed.
        ++depth;
        break;
      case kTagEndCollection:
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
    if ((prefix & 0x0C) == 0x00) haveUsage = false;  // main items end the local state
    pos += 1 + len;
  }
  if (out.empty()) out.push_back({});
  return out;
}

}  // namespace platform::linuxdev
