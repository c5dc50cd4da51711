#pragma once
// Internal: whole reads and writes on non-blocking sockets, bounded by a
// real-time deadline.

#include <chrono>
#include <cstddef>

namespace platform::window_detail {

bool WriteAll(int fd, const void* data, size_t size, std::chrono::steady_clock::time_point deadline);
bool ReadAll(int fd, void* data, size_t size, std::chrono::steady_clock::time_point deadline);

}  // namespace platform::window_detail
