#pragma once
// Penpanel's work thread: a thread with a first-in, first-out queue of
// command records, each handed to the owner's CPackHandle on the thread.
// Results go back to the GUI thread through the command bus.

#include "foundation/pack_thread.h"

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <functional>

namespace penpanel {

struct ZCmdPack {
  int32_t nCmd = 0;  // -1 in the current-pack slot: nothing is being handled
  Json::Value jsData;
  int64_t nParam = 0;
  int64_t nParam2 = 0;
  int64_t nParam3 = 0;
  QString strText;

  ZCmdPack() = default;
  ZCmdPack(int32_t cmd, int64_t p1, int64_t p2 = 0, int64_t p3 = 0)
      : nCmd(cmd), nParam(p1), nParam2(p2), nParam3(p3) {}
  ZCmdPack(int32_t cmd, const Json::Value& data) : nCmd(cmd), jsData(data) {}

  // strText does not take part.
  bool IsSame(const ZCmdPack& o) const {
    return nCmd == o.nCmd && nParam == o.nParam && nParam2 == o.nParam2 &&
           nParam3 == o.nParam3 && jsData == o.jsData;
  }
};

class CPackHandle {
 public:
  virtual ~CPackHandle() = default;
  virtual void HandlePack(ZCmdPack& pack) = 0;
};

}  // namespace penpanel

extern template class foundation::ZPackThread<penpanel::ZCmdPack, penpanel::CPackHandle>;

namespace penpanel {

// Foundation's worker over Penpanel's record: the first handler set stays,
// the queue has no limit, and HasCmd also looks at the record in hand.
class ZWorkThread {
 public:
  // Removal test for PostCmdUnique: (new record, queued record).
  using RemovePred = std::function<bool(const ZCmdPack&, const ZCmdPack&)>;

  ZWorkThread();
  ~ZWorkThread();  // Stop, then ClearCmds; the handler is not deleted

  void SetPackHandle(CPackHandle* handler);  // only the first call counts
  bool Start();
  // Returns after the record being handled (if any); queued records stay.
  bool Stop();
  bool PostCmd(const ZCmdPack& pack);
  bool PostCmdUnique(const ZCmdPack& pack, const RemovePred& pred);
  bool HasCmd(const ZCmdPack& pack);
  void ClearCmds();
  bool IsQueueEmpty();
  int GetCmdCount();
  bool GetCurPack(ZCmdPack& out);

  // 0 popped a record, 1 woke with nothing queued, 2 asked to stop.
  int WaitPopCmd(ZCmdPack& out);

 private:
  foundation::ZPackThread<ZCmdPack, CPackHandle> m_Worker;
};

}  // namespace penpanel
