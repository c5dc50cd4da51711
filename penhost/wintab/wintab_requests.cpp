// The request handlers of WinTab32Interface: each reads its record from the
// reply section (WTOpenW: from the sender's record), does its work under the
// server lock and completes the record in place.
#include <string>

#include "foundation/log_file.h"
#include "penhost/wintab/info_categories.h"
#include "penhost/wintab/trace_feed.h"
#include "penhost/wintab/wintab_interface.h"
#include "penhost/wintab/wintab_peers.h"

namespace penhost::wintab {

void WinTab32Interface::OnWTInfo(uint32_t code, uint32_t pid) {
  const InfoRecord rec = LoadRecord<InfoRecord>(m_View);
  const uint32_t cat = rec.wCategory;
  const bool isDefaultContext = cat == WTI_DEFCONTEXT || cat == WTI_DEFSYSCTX || cat == WTI_DDCTXS || cat == WTI_DSCTXS;
  const bool normalised = isDefaultContext && IsNormalisedInfoCaller(m_Peers.ProcessImagePath(pid));
  const VirtualScreen screen = isDefaultContext ? m_Peers.GetVirtualScreen() : VirtualScreen{};
  AnswerInfo(m_View, code == REQ_WTInfoW, normalised, screen);
  Trace();
}

void WinTab32Interface::OnWTOpen(std::vector<uint8_t>& record, uint32_t pid) {
  OpenRecord rec = LoadRecord<OpenRecord>(record.data());
  rec.hdr.PID = pid;
  StoreRecord(record.data(), rec);
  CTXProcessObj* proc = GetProcessObj(pid, true);
  if (proc->Find(rec.hCtx)) return;
  if (proc->m_Contexts.size() >= kMaxContextsPerProcess) {
    foundation::LogFile().WriteLog("Wintab client " + std::to_string(pid) + " holds too many contexts; open refused");
    return;
  }
  // The window belongs to the process that asked: the record carries the
  // low half of its handle.
  const platform::WindowHandle wnd = (static_cast<platform::WindowHandle>(pid) << 32) | rec.hWnd;
  std::string windowText;
  const int appClass = m_Rules.ClassifyWintabApp(m_Peers.WindowText(wnd), proc->m_ExePath, windowText);
  TraceText(pid, "WindowText=" + windowText);

  auto ctx = std::make_unique<CTXObj>(rec.hCtx, pid, wnd, rec.LogCtx, rec.bEnable != 0, appClass, proc->m_ExePath,
                                      this);
  CTXObj& c = *ctx;
  proc->m_Contexts.emplace(rec.hCtx, std::move(ctx));
  proc->m_TopCtx = rec.hCtx;
  c.m_Ctx.lcStatus |= CXS_ONTOP;
  c.Enable(rec.bEnable != 0);
  c.PostNotice(m_Peers, WT_CTXOPEN, static_cast<uint32_t>(rec.hCtx), kCtxOpenLParam);
  TraceRequest(record);
}

void WinTab32Interface::OnWTClose(uint32_t pid) {
  CloseRecord rec = LoadRecord<CloseRecord>(m_View);
  CTXProcessObj* proc = GetProcessObj(pid, false);
  CTXObj* ctx = proc ? proc->Find(rec.hCtx) : nullptr;
  rec.bRet = 0;
  if (ctx) {
    ctx->PostNoticeSent(m_Peers, WT_CTXCLOSE, static_cast<uint32_t>(rec.hCtx), 0);
    proc->CloseContext(rec.hCtx);
    rec.bRet = 1;
  }
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTEnable(uint32_t pid) {
  EnableRecord rec = LoadRecord<EnableRecord>(m_View);
  CTXObj* ctx = FindContext(pid, rec.hCtx);
  rec.bRet = 0;
  if (ctx) {
    ctx->Enable(rec.bEnable != 0);
    rec.bRet = 1;
  }
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTOverlap(uint32_t pid) {
  OverlapRecord rec = LoadRecord<OverlapRecord>(m_View);
  rec.bRet = 0;
  CTXProcessObj* proc = GetProcessObj(pid, false);
  CTXObj* ctx = proc ? proc->Find(rec.hCtx) : nullptr;
  if (!ctx) {
    StoreRecord(m_View, rec);
    return;
  }
  const bool toTop = rec.bToTop != 0;
  proc->m_TopCtx = toTop ? rec.hCtx : 0;
  ctx->SetOverlap(toTop, m_Peers);
  rec.bRet = 1;
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTGet(uint32_t pid) {
  GetSetRecord rec = LoadRecord<GetSetRecord>(m_View);
  CTXObj* ctx = FindContext(pid, rec.hCtx);
  rec.bRet = 0;
  if (ctx) {
    rec.LogCtx = ctx->m_Ctx;
    rec.nDataSize = sizeof(LOGCONTEXTW_wire);
    rec.bRet = 1;
  }
  StoreRecord(m_View, rec);
  if (ctx) Trace();
}

void WinTab32Interface::OnWTSet(uint32_t pid) {
  GetSetRecord rec = LoadRecord<GetSetRecord>(m_View);
  CTXObj* ctx = FindContext(pid, rec.hCtx);
  rec.bRet = 0;
  if (ctx) {
    ctx->m_Ctx = rec.LogCtx;
    rec.bRet = 1;
  }
  StoreRecord(m_View, rec);
  if (ctx) Trace();
}

void WinTab32Interface::OnWTQueueSizeGet(uint32_t pid) {
  QueueSizeGetRecord rec = LoadRecord<QueueSizeGetRecord>(m_View);
  CTXObj* ctx = FindContext(pid, rec.hCtx);
  rec.dwRet = ctx ? ctx->m_Capacity : 0;
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTQueueSizeSet(uint32_t pid) {
  QueueSizeSetRecord rec = LoadRecord<QueueSizeSetRecord>(m_View);
  CTXObj* ctx = FindContext(pid, rec.hCtx);
  rec.bRet = 0;
  // A capacity of 0 could not drop its oldest packet, and a huge one (a
  // negative size read unsigned) would let a queue nobody reads grow without end.
  if (ctx && rec.nSize >= 1 && rec.nSize <= kMaxQueueCapacity) {
    ctx->m_Capacity = rec.nSize;
    rec.bRet = 1;
  }
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTQueuePacketsEx(uint32_t pid) {
  QueuePacketsExRecord rec = LoadRecord<QueuePacketsExRecord>(m_View);
  CTXObj* ctx = FindContext(pid, rec.hCtx);
  rec.nOldNumber = rec.nNewNumber = rec.bRet = 0;
  if (ctx) {
    ctx->GetQueueSerials(rec.nOldNumber, rec.nNewNumber);
    rec.bRet = 1;
  }
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTPacket(uint32_t pid) {
  PacketRecord rec = LoadRecord<PacketRecord>(m_View);
  CTXObj* ctx = FindContext(pid, rec.hCtx);
  rec.nDataSize = 0;
  if (!ctx) {
    StoreRecord(m_View + offsetof(PacketRecord, nDataSize), rec.nDataSize);
    return;
  }
  rec.dwPktData = ctx->m_Ctx.lcPktData;
  rec.dwPktMode = ctx->m_Ctx.lcPktMode;
  if ((ctx->m_Ctx.lcStatus & CXS_DISABLED) == 0 && ctx->TakePacket(rec.wSerial, rec.vData)) {
    rec.nDataSize = sizeof(WintabPacket);
  }
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTPackets(uint32_t pid, bool remove) {
  PacketsRecord rec = LoadRecord<PacketsRecord>(m_View);
  rec.cPkts = rec.nDataSize = 0;
  if (CTXObj* ctx = FindContext(pid, rec.hCtx)) {
    rec.dwPktData = ctx->m_Ctx.lcPktData;
    rec.dwPktMode = ctx->m_Ctx.lcPktMode;
    if (!remove || (ctx->m_Ctx.lcStatus & CXS_DISABLED) == 0) {
      rec.cPkts = ctx->GetPackets(rec.cMaxPkts, m_View + kPacketsDataOffset, remove);
      rec.nDataSize = rec.cPkts * sizeof(WintabPacket);
    }
  }
  StoreRecord(m_View, rec);
  Trace();
}

void WinTab32Interface::OnWTData(uint32_t pid, bool remove) {
  DataRecord rec = LoadRecord<DataRecord>(m_View);
  rec.cPkts = rec.nDataSize = 0;
  if (CTXObj* ctx = FindContext(pid, rec.hCtx)) {
    rec.cPkts = ctx->GetDataRange(rec.wBegin, rec.wEnd, static_cast<int32_t>(rec.cMaxPkts),
                                  m_View + kDataDataOffset, remove);
    rec.nDataSize = rec.cPkts * sizeof(WintabPacket);
    rec.dwPktData = ctx->m_Ctx.lcPktData;
    rec.dwPktMode = ctx->m_Ctx.lcPktMode;
  }
  StoreRecord(m_View, rec);
  Trace();
}

}  // namespace penhost::wintab
