#include "penhost/wintab/wintab_interface.h"

#include <cstdio>
#include <vector>

#include "foundation/log_file.h"
#include "penhost/wintab/info_categories.h"
#include "penhost/wintab/trace_feed.h"
#include "penhost/wintab/wintab_peers.h"
#include "protocol/wintab_wire.h"
#include "platform/window/message_loop.h"

namespace penhost::wintab {

// The server speaks the wire contract\'s names.
using namespace protocol::wintab;
namespace {

void LogRefusal(uint32_t code, uint32_t pid, size_t size, const char* why) {
  char text[160];
  std::snprintf(text, sizeof text, "Wintab request %u of %zu bytes from pid %u refused: %s", code, size, pid, why);
  foundation::LogFile().WriteLog(text);
}

bool IsServed(uint32_t code) { return MinRecordSize(code) != 0; }

}  // namespace

WinTab32Interface::WinTab32Interface(IWintabPeers& peers) : m_Peers(peers) {}

WinTab32Interface::~WinTab32Interface() {
  m_ProcessWatch.Stop();
  std::lock_guard guard(m_Lock);
  m_Processes.clear();
}

void WinTab32Interface::InitWintabServer(const std::string& mapModeFile) {
  InitWintabCursors();
  m_Rules.LoadWintabAppRules(mapModeFile);
  m_ProcessWatch.Start(kProcessWatchMs);
}

// ---- transport ----

int64_t WinTab32Interface::OnCopyData(const platform::CopyData& data) {
  if (data.lpData == nullptr || data.cbData < sizeof(uint32_t)) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data.lpData);
  const uint32_t code = LoadRecord<uint32_t>(bytes);
  const uint32_t pid = data.senderPid;
  std::lock_guard guard(m_Lock);
  if (pid == 0) {
    LogRefusal(code, pid, data.cbData, "no sender process");
    return code;
  }
  m_Peers.PeerSpoke(pid);

  if (code == REQ_ReleaseWT) {
    platform::ReplyMessage(0);
    ReleaseProcess(pid);
    return 0;
  }
  if (!IsServed(code)) {
    ReqHeader header{code, pid};
    TraceRequest({reinterpret_cast<const uint8_t*>(&header), sizeof header});
    return code;
  }
  if (data.cbData < MinRecordSize(code) || data.cbData > kReplySectionSize) {
    LogRefusal(code, pid, data.cbData, data.cbData > kReplySectionSize ? "longer than the reply section"
                                                                       : "shorter than its kind");
    return code;
  }
  if (code == REQ_WTOpenW) {
    std::vector<uint8_t> record(bytes, bytes + data.cbData);
    OnWTOpen(record, pid);
    return code;
  }
  if (!PrepareSection(data)) return code;
  Dispatch(code, pid);
  return code;
}

bool WinTab32Interface::PrepareSection(const platform::CopyData& data) {
  if (m_View == nullptr) {
    int error = 0;
    bool existed = false;
    if (!m_Section.CreateA(kReplySectionName, kReplySectionSize, error, existed) ||
        !m_Section.MapView(kReplySectionSize)) {
      foundation::LogFile().WriteLog("Wintab reply section " + std::string(kReplySectionName) +
                                     " unavailable, error " + std::to_string(error));
      m_Section.Close();
      return false;
    }
    m_View = m_Section.View();
  }
  std::memcpy(m_View, data.lpData, data.cbData);
  // The sender is who the socket says, whatever the record claims.
  const uint32_t pid = data.senderPid;
  std::memcpy(m_View + offsetof(ReqHeader, PID), &pid, sizeof pid);
  return true;
}

void WinTab32Interface::Trace() { TraceRequest({m_View, kReplySectionSize}); }

void WinTab32Interface::Dispatch(uint32_t code, uint32_t pid) {
  switch (code) {
    case REQ_WTInfoA:
    case REQ_WTInfoW: OnWTInfo(code, pid); break;
    case REQ_WTClose: OnWTClose(pid); break;
    case REQ_WTPacket: OnWTPacket(pid); break;
    case REQ_WTPacketsGet: OnWTPackets(pid, true); break;
    case REQ_WTPacketsPeek: OnWTPackets(pid, false); break;
    case REQ_WTEnable: OnWTEnable(pid); break;
    case REQ_WTOverlap: OnWTOverlap(pid); break;
    case REQ_WTGetW: OnWTGet(pid); break;
    case REQ_WTSetW: OnWTSet(pid); break;
    case REQ_WTQueueSizeGet: OnWTQueueSizeGet(pid); break;
    case REQ_WTQueueSizeSet: OnWTQueueSizeSet(pid); break;
    case REQ_WTQueuePacketsEx: OnWTQueuePacketsEx(pid); break;
    case REQ_WTDataGet: OnWTData(pid, true); break;
    case REQ_WTDataPeek: OnWTData(pid, false); break;
    default: break;
  }
}

// ---- look-ups and services ----

CTXProcessObj* WinTab32Interface::GetProcessObj(uint32_t pid, bool create) {
  std::lock_guard guard(m_Lock);
  auto it = m_Processes.find(pid);
  if (it != m_Processes.end()) {
    if (it->second->m_ExePath.empty()) it->second->m_ExePath = m_Peers.ProcessImagePath(pid);
    return it->second.get();
  }
  if (!create) return nullptr;
  auto obj = std::make_unique<CTXProcessObj>(pid, m_Peers.ProcessImagePath(pid));
  CTXProcessObj* raw = obj.get();
  m_Processes.emplace(pid, std::move(obj));
  return raw;
}

CTXObj* WinTab32Interface::FindContext(uint32_t pid, int32_t hCtx) {
  std::lock_guard guard(m_Lock);
  CTXProcessObj* proc = GetProcessObj(pid, false);
  return proc ? proc->Find(hCtx) : nullptr;
}

bool WinTab32Interface::GetTopContext(uint32_t pid, LOGCONTEXTW_wire& ctx, int& appClass) {
  std::lock_guard guard(m_Lock);
  CTXProcessObj* proc = GetProcessObj(pid, false);
  CTXObj* top = proc ? proc->Top() : nullptr;
  if (!top) return false;
  ctx = top->m_Ctx;
  appClass = top->m_AppClass;
  return true;
}

bool WinTab32Interface::GetProcessPath(uint32_t pid, std::string& path) {
  std::lock_guard guard(m_Lock);
  CTXProcessObj* proc = GetProcessObj(pid, false);
  if (!proc) return false;
  path = proc->m_ExePath;
  return true;
}

bool WinTab32Interface::PostCtxOverlap(uint32_t pid, bool onTop) {
  constexpr int64_t kOnTopLParam = CXS_ONTOP;
  constexpr int64_t kObscuredLParam = CXS_OBSCURED;
  std::lock_guard guard(m_Lock);
  CTXProcessObj* proc = GetProcessObj(pid, false);
  if (!proc) return false;
  if (CTXObj* top = proc->Top()) {
    top->PostNotice(m_Peers, WT_CTXOVERLAP, static_cast<uint32_t>(top->m_hCtx), onTop ? kOnTopLParam : kObscuredLParam);
  }
  return true;
}

void WinTab32Interface::ResetSysExtents() {
  std::lock_guard guard(m_Lock);
  const VirtualScreen screen = m_Peers.GetVirtualScreen();
  for (auto& [pid, proc] : m_Processes) {
    for (auto& [h, ctx] : proc->m_Contexts) {
      ctx->m_Ctx.lcSysOrgX = screen.left;
      ctx->m_Ctx.lcSysOrgY = screen.top;
      ctx->m_Ctx.lcSysExtX = screen.width;
      ctx->m_Ctx.lcSysExtY = screen.height;
    }
  }
}

void WinTab32Interface::ReleaseProcess(uint32_t pid) {
  std::lock_guard guard(m_Lock);
  m_Processes.erase(pid);
}

WinTab32Interface::NoticeBatch::NoticeBatch(WinTab32Interface& server) : m_Server(server) {
  m_Server.m_Peers.HoldNotices();
}

WinTab32Interface::NoticeBatch::~NoticeBatch() { m_Server.m_Peers.SendHeldNotices(); }

void WinTab32Interface::PushPacket(uint32_t pid, const WintabSample& sample) {
  NoticeBatch batch(*this);
  std::lock_guard guard(m_Lock);
  if (CTXProcessObj* proc = GetProcessObj(pid, false)) {
    CtxEnv env{m_Peers, m_Rules, m_HeldButtons};
    proc->PushPacket(sample, m_LastSample, env);
  }
}

void WinTab32Interface::OnTimer(uint32_t id, uint32_t) {
  std::lock_guard guard(m_Lock);
  if (id != 0 && id == m_ProcessWatch.GetId()) {
    ReapEndedProcesses();
    return;
  }
  // A tick may arrive for a context destroyed meanwhile: act only on one
  // that still holds this timer.
  for (auto& [pid, proc] : m_Processes) {
    for (auto& [h, ctx] : proc->m_Contexts) {
      if (ctx->m_ProximityTimer.GetId() == id) {
        ctx->OnProximityTimer(m_Peers);
        return;
      }
    }
  }
}

void WinTab32Interface::ReapEndedProcesses() {
  for (auto it = m_Processes.begin(); it != m_Processes.end();) {
    if (m_Peers.IsProcessAlive(it->first)) {
      ++it;
      continue;
    }
    foundation::LogFile().WriteLog("Wintab client " + std::to_string(it->first) + " ended; its contexts are released");
    it = m_Processes.erase(it);
  }
}

}  // namespace penhost::wintab
