#pragma once
// WinTab32Interface: Penhost's Wintab server. Requests arrive as copied data
// (OnCopyData, on any thread: the thread reading the main window's socket for
// other processes, the main thread for this one) and are answered in the
// reply section;
// samples arrive from the tablets' read threads (PushPacket) and queue as
// packets for the top context of the process under the pen.
//
// Lock order: the server lock (recursive), then one context's queue lock.
// The server lock is never held while waiting on a client: a sample's
// notices are posted by its thread after the lock is let go, others go
// through the peers' outbox; traces wait at most the monitor's time-out.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/share_mem.h"
#include "foundation/timer.h"
#include "penhost/wintab/app_rules.h"
#include "penhost/wintab/ctx_process_obj.h"
#include "platform/window/messages.h"

namespace penhost::wintab {

class IWintabPeers;

// Contexts one process may hold open at once.
inline constexpr size_t kMaxContextsPerProcess = 256;
// How often the server looks for clients that ended without ReleaseWT.
inline constexpr uint32_t kProcessWatchMs = 1000;

class WinTab32Interface final : public foundation::ITimer {
 public:
  explicit WinTab32Interface(IWintabPeers& peers);
  ~WinTab32Interface() override;
  WinTab32Interface(const WinTab32Interface&) = delete;
  WinTab32Interface& operator=(const WinTab32Interface&) = delete;

  // Start-up: the cursor records, the per-application rules, and (on the
  // calling thread's timers) the watch for clients that died.
  void InitWintabServer(const std::string& mapModeFile);
  ZWintabAppRules& Rules() { return m_Rules; }

  // One request; the result is the window procedure's result.
  int64_t OnCopyData(const platform::CopyData& data);

  // The pen pipeline's entry: one sample for process `pid`'s top context.
  // Its notices are posted by the calling thread as it returns, or, when the
  // caller holds the server lock inside a NoticeBatch, as that batch ends.
  void PushPacket(uint32_t pid, const WintabSample& sample);
  // Taken before the server lock: the notices of the pushes within go out
  // from this thread when it ends, after the lock was let go.
  class NoticeBatch {
   public:
    explicit NoticeBatch(WinTab32Interface& server);
    ~NoticeBatch();
    NoticeBatch(const NoticeBatch&) = delete;
    NoticeBatch& operator=(const NoticeBatch&) = delete;

   private:
    WinTab32Interface& m_Server;
  };
  // Mouse-button hold bits (kHeldLeft ...) kept by the key functions.
  void SetHeldMouseButtons(uint32_t bits) { m_HeldButtons.store(bits); }

  std::recursive_mutex& Lock() { return m_Lock; }
  CTXProcessObj* GetProcessObj(uint32_t pid, bool create);
  CTXObj* FindContext(uint32_t pid, int32_t hCtx);
  bool GetTopContext(uint32_t pid, LOGCONTEXTW_wire& ctx, int& appClass);
  bool GetProcessPath(uint32_t pid, std::string& path);
  bool PostCtxOverlap(uint32_t pid, bool onTop);
  void ResetSysExtents();
  void ReleaseProcess(uint32_t pid);

  // Proximity timers of the contexts and the process watch.
  void OnTimer(uint32_t id, uint32_t tickMs) override;

 private:
  bool PrepareSection(const platform::CopyData& data);
  void Dispatch(uint32_t code, uint32_t pid);
  void Trace();

  void OnWTInfo(uint32_t code, uint32_t pid);
  void OnWTOpen(std::vector<uint8_t>& record, uint32_t pid);
  void OnWTClose(uint32_t pid);
  void OnWTPacket(uint32_t pid);
  void OnWTPackets(uint32_t pid, bool remove);
  void OnWTEnable(uint32_t pid);
  void OnWTOverlap(uint32_t pid);
  void OnWTGet(uint32_t pid);
  void OnWTSet(uint32_t pid);
  void OnWTQueueSizeGet(uint32_t pid);
  void OnWTQueueSizeSet(uint32_t pid);
  void OnWTQueuePacketsEx(uint32_t pid);
  void OnWTData(uint32_t pid, bool remove);
  void ReapEndedProcesses();

  std::recursive_mutex m_Lock;  // the server lock; guards everything below
  std::map<uint32_t, std::unique_ptr<CTXProcessObj>> m_Processes;
  IWintabPeers& m_Peers;
  ZWintabAppRules m_Rules;
  std::atomic<uint32_t> m_HeldButtons{0};
  WintabSample m_LastSample;
  foundation::ZShareMem m_Section;
  uint8_t* m_View = nullptr;  // the reply section, mapped once
  foundation::ZTimer m_ProcessWatch{this};
};

}  // namespace penhost::wintab
