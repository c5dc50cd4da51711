/*
 * Turns pen samples into numbered packets in a bounded queue and tells the application's window
 * about them. OnPacket compares a sample with the one before, may first play the pen leaving,
 * lifting and entering, and then passes it to QueuePacket, which builds, numbers and stores the
 * packet. The application fetches packets by serial, from the front or by serial range.
 * OnProximityTimer reports the pen as gone once samples stop. Serials rise from front to back of
 * the queue, and the range search relies on that.
 */
#include "penhost/wintab/ctx_obj.h"

#include <algorithm>
#include <cctype>

#include "foundation/text_convert.h"
#include "penhost/wintab/app_rules.h"
#include "penhost/wintab/trace_feed.h"
#include "penhost/wintab/wintab_peers.h"
#include "platform/core/clock.h"

namespace penhost::wintab {
namespace {

std::string LowerNoBlanks(const std::string& path) {
  std::string out;
  for (char c : foundation::ToLowerAscii(path)) {
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

}  // namespace

CTXObj::CTXObj(int32_t hCtx, uint32_t pid, platform::WindowHandle wnd, const LOGCONTEXTW_wire& ctx, bool enable,
               int appClass, const std::string& exePath, foundation::ITimer* timerOwner)
    : m_Ctx(ctx),
      m_Pid(pid),
      m_Wnd(wnd),
      m_State(enable ? kStateEnabled | kStateOutOfProximity : kStateOutOfProximity),
      m_AppClass(appClass),
      m_ExePath(exePath),
      m_ExeKey(LowerNoBlanks(exePath)),
      m_hCtx(hCtx),
      m_ProximityTimer(timerOwner) {}

void CTXObj::PostNotice(IWintabPeers& peers, uint32_t offset, uint64_t wParam, int64_t lParam) const {
  peers.PostNotice(m_Wnd, m_Ctx.lcMsgBase + offset, wParam, lParam);
}

// Sent rather than posted, but never waited for here (see ZNoticeOutbox).
void CTXObj::PostNoticeSent(IWintabPeers& peers, uint32_t offset, uint64_t wParam, int64_t lParam) const {
  peers.SendNotice(m_Wnd, m_Ctx.lcMsgBase + offset, wParam, lParam);
}

// m_State and lcStatus hold the same fact, one for QueuePacket and one in the context record, so
// they change together. Disabling also drops what is queued.
void CTXObj::Enable(bool enable) {
  if (enable) {
    m_State |= kStateEnabled;
    m_Ctx.lcStatus &= ~CXS_DISABLED;
  } else {
    m_State &= ~kStateEnabled;
    m_Ctx.lcStatus |= CXS_DISABLED;
    ClearQueue();
  }
}

void CTXObj::SetOverlap(bool toTop, IWintabPeers& peers) {
  if (toTop) {
    m_Ctx.lcStatus = (m_Ctx.lcStatus & ~CXS_OBSCURED) | CXS_ONTOP;
    PostNotice(peers, WT_CTXOVERLAP, static_cast<uint32_t>(m_hCtx), m_Ctx.lcStatus);
    ClearQueue();
  } else {
    m_Ctx.lcStatus = (m_Ctx.lcStatus & ~CXS_ONTOP) | CXS_OBSCURED;
    PostNotice(peers, WT_CTXOVERLAP, static_cast<uint32_t>(m_hCtx), m_Ctx.lcStatus);
  }
}

void CTXObj::ClearQueue() {
  std::lock_guard guard(m_QueueLock);
  m_Queue.clear();
}

// The key is the whole path without blanks, so a folder name counts too: "D:\Medi Bang\App.exe"
// becomes "d:\medibang\app.exe" and matches.
bool CTXObj::IsProximityNoticeApp() const {
  return m_ExeKey.find("sai") != std::string::npos || m_ExeKey.find("medibang") != std::string::npos;
}

void CTXObj::Leave(CtxEnv& env) {
  // Only a real change of state is reported; a second Leave in a row is silent.
  const bool wasIn = (m_State & kStateOutOfProximity) == 0;
  m_State |= kStateOutOfProximity;
  if (!wasIn) return;
  if (IsProximityNoticeApp()) PostNotice(env.peers, WT_PROXIMITY, static_cast<uint32_t>(m_hCtx), kProximityLeave);
  TraceText(m_Pid, "光标离开板子");
}

void CTXObj::Enter(CtxEnv& env) {
  const bool wasOut = (m_State & kStateOutOfProximity) != 0;
  m_State &= ~kStateOutOfProximity;
  if (!wasOut) return;
  if (IsProximityNoticeApp()) PostNotice(env.peers, WT_PROXIMITY, static_cast<uint32_t>(m_hCtx), kProximityEnter);
  TraceText(m_Pid, "光标进入板子");
}

void CTXObj::OnPacket(const WintabSample& s, WintabSample& last, CtxEnv& env) {
  const uint64_t now = platform::Clock().TickMs();
  // A new cursor is played as a lift of the old one: leave, one packet at the last position with
  // zero pressure, then enter. The queue is cleared before that packet, so no older pressed packet
  // stays in front of it.
  if (s.cursor != last.cursor) {
    Leave(env);
    env.peers.SleepMs(kLeaveWaitMs);
    ClearQueue();
    last.pressure = 0;
    last.time = static_cast<uint32_t>(platform::Clock().TickMs());
    QueuePacket(last, env);
    env.peers.SleepMs(kLiftWaitMs);
    Enter(env);
  }
  if (m_ExeKey.find("sai") != std::string::npos) {
    // For these programs a gap of 100 ms already counts as a lift and yields three zero-pressure
    // packets. m_LastSampleTime starts at 0, so the first sample normally takes this path too.
    if (now - m_LastSampleTime >= kSaiLiftGapMs) {
      Leave(env);
      env.peers.SleepMs(kLeaveWaitMs);
      ClearQueue();
      last.pressure = 0;
      for (int i = 0; i < kSaiLiftPackets; ++i) {
        last.time = static_cast<uint32_t>(platform::Clock().TickMs());
        QueuePacket(last, env);
        env.peers.SleepMs(kLiftWaitMs);
      }
      Enter(env);
    }
  } else if (now - m_LastSampleTime >= kProximityGapMs) {
    // Other programs get the enter notice after 2000 ms without samples, whatever the proximity
    // bit says. The timer started here reports the matching leave.
    ClearQueue();
    PostNotice(env.peers, WT_PROXIMITY, static_cast<uint32_t>(m_hCtx), kProximityEnter);
    m_ProximityTimer.Start(kProximityTimerMs);
  }
  QueuePacket(s, env);
  m_LastSampleTime = now;
  last = s;
}

void CTXObj::QueuePacket(const WintabSample& s, CtxEnv& env) {
  if ((m_State & kStateEnabled) == 0) return;
  // The rule is looked up once per context; -1 means not yet decided.
  if (m_ButtonsDisabled < 0) m_ButtonsDisabled = env.rules.IsButtonsDisabledApp(m_ExePath) ? 1 : 0;
  WintabPacket p = BuildPacket(s, m_Ctx, static_cast<uint32_t>(m_hCtx));
  const uint32_t held = env.heldButtons.load();
  // Hold bits and packet buttons are numbered differently: held middle (0x2) becomes 4 and held
  // right (0x4) becomes 2. Middle wins over right, and either one replaces the tip bit that
  // pressure would set.
  if (m_ButtonsDisabled) {
    p.pkButtons = 0;
  } else if (held & kHeldMiddle) {
    p.pkButtons = 4;
  } else if (held & kHeldRight) {
    p.pkButtons = 2;
  } else {
    p.pkButtons = s.pressure != 0 ? 1 : 0;
  }
  {
    std::lock_guard guard(m_QueueLock);
    // The oldest packet makes room: at the default capacity of 100, the 101st unread packet pushes
    // out the first.
    if (m_Queue.size() >= m_Capacity && !m_Queue.empty()) m_Queue.pop_front();
    // Numbered under the same lock as the push, which keeps serials in queue order.
    p.pkSerialNumber = m_NextSerial++;
    m_Queue.push_back(p);
  }
  if (m_Ctx.lcOptions & CXO_MESSAGES) PostNotice(env.peers, WT_PACKET, p.pkSerialNumber, m_hCtx);
}

void CTXObj::OnProximityTimer(IWintabPeers& peers) {
  // Too early, so the timer runs on. If it starts at 0 ms and the last sample comes at 500, the
  // ticks at 1000 and 2000 return here and the one at 3000 reports the leave.
  if (platform::Clock().TickMs() - m_LastSampleTime <= kProximityGapMs) return;
  PostNotice(peers, WT_PROXIMITY, static_cast<uint32_t>(m_hCtx), kProximityLeave);
  m_ProximityTimer.Stop();
  ClearQueue();
}

bool CTXObj::TakePacket(uint32_t serial, WintabPacket& out) {
  std::lock_guard guard(m_QueueLock);
  for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
    if (it->pkSerialNumber == serial) {
      out = *it;
      m_Queue.erase(it);
      return true;
    }
  }
  return false;
}

uint32_t CTXObj::GetPackets(uint32_t maxPkts, uint8_t* out, bool remove) {
  std::lock_guard guard(m_QueueLock);
  // The reply limit keeps the copy within `out`, even if the caller asks for more.
  const uint32_t n = std::min({maxPkts, static_cast<uint32_t>(m_Queue.size()), kMaxReplyPackets});
  for (uint32_t i = 0; i < n; ++i) StoreRecord(out + i * sizeof(WintabPacket), m_Queue[i]);
  if (remove) m_Queue.erase(m_Queue.begin(), m_Queue.begin() + n);
  return n;
}

// Both ends are inclusive: with serials 5 to 9 queued, begin 6 and end 8 copy 6, 7 and 8. A zero
// or negative maxPkts copies nothing.
uint32_t CTXObj::GetDataRange(uint32_t begin, uint32_t end, int32_t maxPkts, uint8_t* out, bool remove) {
  std::lock_guard guard(m_QueueLock);
  uint32_t copied = 0;
  auto it = m_Queue.begin();
  while (it != m_Queue.end()) {
    if (maxPkts <= 0 || copied >= static_cast<uint32_t>(maxPkts) || copied >= kMaxReplyPackets) break;
    if (it->pkSerialNumber < begin) {
      ++it;
      continue;
    }
    if (it->pkSerialNumber > end) break;
    StoreRecord(out + copied * sizeof(WintabPacket), *it);
    ++copied;
    it = remove ? m_Queue.erase(it) : it + 1;
  }
  return copied;
}

void CTXObj::GetQueueSerials(uint32_t& oldest, uint32_t& newest) {
  std::lock_guard guard(m_QueueLock);
  if (m_Queue.empty()) {
    // An empty queue answers with the serial the next packet will get.
    oldest = newest = m_NextSerial;
  } else {
    oldest = m_Queue.front().pkSerialNumber;
    newest = m_Queue.back().pkSerialNumber;
  }
}

}  // namespace penhost::wintab
