#pragma once
// Internal: one request of a window endpoint connection (endpoint_wire.h),
// assembled from whatever pieces the peer's bytes arrive in, so the server
// thread never waits on one peer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window/endpoint_wire.h"
#include "platform/window/messages.h"

namespace platform::window_detail {

class RequestReader {
 public:
  enum class State { kNeedMore, kComplete, kInvalid };

  explicit RequestReader(WindowHandle target) : m_Target(target) {}

  // Takes the next bytes; returns how many it used (the rest belongs to no
  // request: a peer waits for the answer before its next one).
  size_t Feed(const uint8_t* data, size_t size);
  State Get() const { return m_State; }

  const RequestFrame& Frame() const { return m_Frame; }
  std::vector<uint8_t>& Bytes() { return m_Bytes; }

 private:
  // The frame is for this window, of a known kind, and carries copied data
  // only as a WM_COPYDATA send within the limit.
  bool Valid() const;

  WindowHandle m_Target;
  State m_State = State::kNeedMore;
  RequestFrame m_Frame{};
  size_t m_FrameBytes = 0;
  std::vector<uint8_t> m_Bytes;
  size_t m_DataBytes = 0;
};

}  // namespace platform::window_detail
