// The answers a tablet gives while it is identified: the RD string (as UTF-16
// over HID and vendor USB, as 8-bit text over Bluetooth LE), the information
// block, the legacy information block, and a raw string descriptor. Bluetooth
// LE replies are sliced as the link does: byte 0 and the request index first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "penhost/input/ble_link.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/tablet_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace penhost::input;
  const std::span<const uint8_t> bytes(data, size);
  {
    ZTabletInfo info;
    ParseRDStringUtf16(bytes, info);
    ParseInfoBlock(bytes, info);
    UpperCaseCodes(info);
    (void)ModelCode(info);
  }
  {
    ZTabletInfo info;
    ParseLegacyInfoBlock(bytes, info);
    (void)info.ToJson();
  }
  {
    // The raw descriptor of a vendor USB string request.
    const std::span<const uint8_t> payload = StringDescriptorPayload(data, size);
    if (payload.size() > size || (payload.size() && payload.data() + payload.size() > data + size)) __builtin_trap();
    ZTabletInfo info;
    ParseRDStringUtf16(payload, info);
  }
  if (size >= kBleReplyPayload) {
    const size_t length = size < kBleReplyBufSize ? size : kBleReplyBufSize;
    ZTabletInfo info;
    if (length >= kBleMinRDReply) {
      ParseRDString(std::string_view(reinterpret_cast<const char*>(data + kBleReplyPayload), length - kBleReplyPayload),
                    info);
    }
    if (length >= kBleMinInfoReply) ParseInfoBlock(std::span(data + kBleReplyPayload, length - kBleReplyPayload), info);
    (void)ModelCode(info);
  }
  return 0;
}
