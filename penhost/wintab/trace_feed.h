#pragma once
// Sending Wintab traces to the monitor window (monitor_feed.h): request
// records after handling as JSON, and short text events. Silent without a
// monitor; nothing in Penhost waits on the monitor beyond its time-out.

#include <cstdint>
#include <span>
#include <string_view>

namespace penhost::wintab {

// `record`: the record after handling (the reply section for served requests).
void TraceRequest(std::span<const uint8_t> record);
// {"PID": pid, "text": text} as JSON, sent with its terminating zero.
void TraceText(uint32_t pid, std::string_view utf8Text);

}  // namespace penhost::wintab
