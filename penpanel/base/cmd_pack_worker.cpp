#include "penpanel/base/cmd_pack_worker.h"

#include <limits>

template class foundation::ZPackThread<penpanel::ZCmdPack, penpanel::CPackHandle>;

namespace penpanel {

// Before the first record the current one is a default record.
ZWorkThread::ZWorkThread() : m_Worker(nullptr, std::numeric_limits<int>::max(), ZCmdPack()) {}

ZWorkThread::~ZWorkThread() = default;

void ZWorkThread::SetPackHandle(CPackHandle* handler) { m_Worker.SetHandlerOnce(handler); }

bool ZWorkThread::Start() {
  m_Worker.Start();
  return true;
}

bool ZWorkThread::Stop() { return m_Worker.Stop(); }

bool ZWorkThread::PostCmd(const ZCmdPack& pack) { return m_Worker.PostCmd(pack); }

bool ZWorkThread::PostCmdUnique(const ZCmdPack& pack, const RemovePred& pred) {
  return m_Worker.PostCmdUnique(pack, pred);
}

bool ZWorkThread::HasCmd(const ZCmdPack& pack) {
  return m_Worker.HasMatch([&](const ZCmdPack& other) { return other.IsSame(pack); }, true);
}

void ZWorkThread::ClearCmds() { m_Worker.ClearCmds(); }

bool ZWorkThread::IsQueueEmpty() { return m_Worker.PendingCount() == 0; }

int ZWorkThread::GetCmdCount() { return static_cast<int>(m_Worker.PendingCount()); }

bool ZWorkThread::GetCurPack(ZCmdPack& out) {
  out = m_Worker.CurrentCmd();
  return true;
}

int ZWorkThread::WaitPopCmd(ZCmdPack& out) { return m_Worker.WaitPopCmd(out); }

}  // namespace penpanel
