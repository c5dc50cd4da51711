/*
 * Assembles one request in two phases, first the fixed-size frame, then the cbData bytes it
 * announces, over as many Feed calls as the pieces need. The frame is judged once, when its last
 * byte is in. After kComplete or kInvalid, Feed uses nothing more.
 */
#include "platform/window/request_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/window/endpoint.h"

namespace platform::window_detail {

bool RequestReader::Valid() const {
  const RequestFrame& req = m_Frame;
  if (req.magic != kFrameMagic || req.target != m_Target) return false;
  if (req.kind != kFramePost && req.kind != kFrameSend) return false;
  if (req.cbData == 0) return true;
  return req.kind == kFrameSend && req.message == WM_COPYDATA && req.cbData <= kMaxCopyDataBytes;
}

size_t RequestReader::Feed(const uint8_t* data, size_t size) {
  size_t used = 0;
  if (m_State == State::kNeedMore && m_FrameBytes < sizeof(m_Frame)) {
    const size_t take = std::min(size, sizeof(m_Frame) - m_FrameBytes);
    std::memcpy(reinterpret_cast<uint8_t*>(&m_Frame) + m_FrameBytes, data, take);
    m_FrameBytes += take;
    used += take;
    if (m_FrameBytes < sizeof(m_Frame)) return used;
    if (!Valid()) {
      m_State = State::kInvalid;
      return used;
    }
    // Sized only after Valid() has capped cbData at kMaxCopyDataBytes.
    m_Bytes.resize(m_Frame.cbData);
  }
  // With cbData 0 this takes nothing and completes in the same call.
  if (m_State == State::kNeedMore) {
    const size_t take = std::min(size - used, m_Bytes.size() - m_DataBytes);
    if (take) std::memcpy(m_Bytes.data() + m_DataBytes, data + used, take);
    m_DataBytes += take;
    used += take;
    if (m_DataBytes == m_Bytes.size()) m_State = State::kComplete;
  }
  return used;
}

}  // namespace platform::window_detail
