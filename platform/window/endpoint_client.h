#pragma once
// Internal: one request to a published window of another process.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/window/endpoint_wire.h"

namespace platform::window_detail {

// The receiver's result when it answered "delivered" within `timeoutMs`.
std::optional<int64_t> CallEndpoint(const RequestFrame& request, std::span<const uint8_t> bytes,
                                    uint32_t timeoutMs);

}  // namespace platform::window_detail
