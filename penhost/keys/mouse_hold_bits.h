#pragma once
// ZMouseHoldBits: the mouse buttons that key functions hold down, process
// wide. Written by the key functions, read by the pen pipeline, the output
// back-ends and the Wintab packets on any tablet's worker.

#include <atomic>
#include <cstdint>

namespace penhost::keys {

inline constexpr uint32_t kHoldLeft = 0x1;
inline constexpr uint32_t kHoldMiddle = 0x2;
inline constexpr uint32_t kHoldRight = 0x4;  // also forces the pen pressure to 0

class ZMouseHoldBits {
 public:
  uint32_t Get() const { return m_Bits.load(); }
  bool IsHeld(uint32_t bit) const { return (m_Bits.load() & bit) != 0; }
  // True when the bit was clear (this call took the button).
  bool Set(uint32_t bit) { return (m_Bits.fetch_or(bit) & bit) == 0; }
  // True when the bit was set.
  bool Clear(uint32_t bit) { return (m_Bits.fetch_and(~bit) & bit) != 0; }

 private:
  std::atomic<uint32_t> m_Bits{0};
};

}  // namespace penhost::keys
