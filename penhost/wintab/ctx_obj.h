#pragma once
// CTXObj: one open Wintab context of an application — its context record,
// state, application class, packet queue and proximity timer. Every member
// is used under the Wintab server lock; the queue is further guarded by the
// queue lock (server lock first, then queue lock).

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "foundation/timer.h"
#include "penhost/wintab/packet_build.h"
#include "protocol/wintab_wire.h"
#include "platform/window/messages.h"

namespace penhost::wintab {

// The server speaks the wire contract\'s names.
using namespace protocol::wintab;

class IWintabPeers;
class ZWintabAppRules;

inline constexpr uint32_t kStateEnabled = 0x1;
inline constexpr uint32_t kStateOutOfProximity = 0x2;
inline constexpr uint32_t kDefaultQueueCapacity = 100;
// WTQueueSizeSet accepts 1..this: a queue nobody reads stays bounded.
inline constexpr uint32_t kMaxQueueCapacity = 4096;

inline constexpr uint32_t kProximityTimerMs = 1000;
inline constexpr uint64_t kProximityGapMs = 2000;
inline constexpr uint64_t kSaiLiftGapMs = 100;
inline constexpr uint32_t kLeaveWaitMs = 20;
inline constexpr uint32_t kLiftWaitMs = 1;
inline constexpr int kSaiLiftPackets = 3;

// Mouse-button hold bits kept by the key functions.
inline constexpr uint32_t kHeldLeft = 0x1;
inline constexpr uint32_t kHeldMiddle = 0x2;
inline constexpr uint32_t kHeldRight = 0x4;

// What a context needs of the server while it handles a sample.
struct CtxEnv {
  IWintabPeers& peers;
  const ZWintabAppRules& rules;
  const std::atomic<uint32_t>& heldButtons;
};

class CTXObj {
 public:
  CTXObj(int32_t hCtx, uint32_t pid, platform::WindowHandle wnd, const LOGCONTEXTW_wire& ctx, bool enable,
         int appClass, const std::string& exePath, foundation::ITimer* timerOwner);

  void Enable(bool enable);
  void SetOverlap(bool toTop, IWintabPeers& peers);
  void ClearQueue();  // takes the queue lock

  void OnPacket(const WintabSample& s, WintabSample& last, CtxEnv& env);
  void QueuePacket(const WintabSample& s, CtxEnv& env);
  // The proximity timer's tick (the server finds the context first).
  void OnProximityTimer(IWintabPeers& peers);

  // Retrieval; each takes the queue lock. `out` has room for kMaxReplyPackets.
  bool TakePacket(uint32_t serial, WintabPacket& out);
  uint32_t GetPackets(uint32_t maxPkts, uint8_t* out, bool remove);
  uint32_t GetDataRange(uint32_t begin, uint32_t end, int32_t maxPkts, uint8_t* out, bool remove);
  void GetQueueSerials(uint32_t& oldest, uint32_t& newest);

  void PostNotice(IWintabPeers& peers, uint32_t offset, uint64_t wParam, int64_t lParam) const;
  void PostNoticeSent(IWintabPeers& peers, uint32_t offset, uint64_t wParam, int64_t lParam) const;

  LOGCONTEXTW_wire m_Ctx;
  const uint32_t m_Pid;
  const platform::WindowHandle m_Wnd;
  uint32_t m_State;
  const int m_AppClass;
  const std::string m_ExePath;
  const std::string m_ExeKey;  // lower case, blanks removed
  std::mutex m_QueueLock;
  std::deque<WintabPacket> m_Queue;  // oldest first
  uint32_t m_Capacity = kDefaultQueueCapacity;
  uint32_t m_NextSerial = 0;
  uint64_t m_LastSampleTime = 0;
  int m_ButtonsDisabled = -1;  // decided on the first packet
  const int32_t m_hCtx;
  foundation::ZTimer m_ProximityTimer;

 private:
  void Leave(CtxEnv& env);
  void Enter(CtxEnv& env);
  bool IsProximityNoticeApp() const;
};

}  // namespace penhost::wintab
