#pragma once
// The JSON the trace feed shows for a request record after handling, for a
// context record, a packet and an information answer. Pure: bytes in, JSON out.

#include <json/value.h>

#include <cstdint>
#include <span>

#include "protocol/wintab_wire.h"

namespace penhost::wintab {

// The server speaks the wire contract\'s names.
using namespace protocol::wintab;

// `record` holds the whole record (for replies: the whole reply section).
Json::Value RequestToJson(std::span<const uint8_t> record);
Json::Value LogContextToJson(const LOGCONTEXTW_wire& ctx);
// One member per bit of `pktData` that names a packet field.
Json::Value PacketToJson(const WintabPacket& packet, uint32_t pktData);
// The vData of a WTInfo answer; null for answers without an object form.
Json::Value InfoDataToJson(uint32_t category, uint32_t index, std::span<const uint8_t> data);

}  // namespace penhost::wintab
