#pragma once
// Error values of the device services. They keep the numbers the driver code
// tests (a feature write to a vanished device fails with 1167, a read that
// was cancelled with 995 ...); the Linux backend translates errno at its edge.

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr uint32_t kErrSuccess = 0;
inline constexpr uint32_t kErrFileNotFound = 2;
inline constexpr uint32_t kErrAccessDenied = 5;
inline constexpr uint32_t kErrInvalidHandle = 6;
inline constexpr uint32_t kErrNotEnoughMemory = 8;
inline constexpr uint32_t kErrGenFailure = 31;
inline constexpr uint32_t kErrNotSupported = 50;
inline constexpr uint32_t kErrInvalidParameter = 87;
inline constexpr uint32_t kErrSemTimeout = 121;
inline constexpr uint32_t kErrInsufficientBuffer = 122;
inline constexpr uint32_t kErrBusy = 170;
inline constexpr uint32_t kErrMoreData = 234;
inline constexpr uint32_t kErrNoMoreItems = 259;
inline constexpr uint32_t kErrOperationAborted = 995;
inline constexpr uint32_t kErrIoPending = 997;
inline constexpr uint32_t kErrDeviceNotConnected = 1167;

// How one read with a time-out ended.
enum class IoStatus {
  kOk,         // `length` bytes arrived (0 is possible for an empty packet)
  kTimeout,    // nothing arrived within the time-out; the device is still there
  kCancelled,  // Cancel() ended the wait (error kErrOperationAborted)
  kError,      // the read failed, e.g. the device is gone (error kErrDeviceNotConnected)
};

struct IoResult {
  IoStatus status = IoStatus::kError;
  size_t length = 0;
  uint32_t error = kErrGenFailure;  // kErrSuccess with kOk
};

}  // namespace platform
