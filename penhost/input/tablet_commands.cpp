// ZTabletObj's side of the settings application's commands: the pen id and
// configuration handed to the read worker, the key-group pack, the device
// function options and point capture.

#include "penhost/input/tablet_obj.h"

#include "foundation/local_mail.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/tablet_hooks.h"
#include "platform/core/clock.h"
#include "protocol/driver_link.h"

namespace penhost::input {

void ZTabletObj::SetPenId(int penId) {
  m_nPenIdSet.store(penId);
  m_bPenIdSet.store(true);
}

void ZTabletObj::RequestApplyDevCfg() { m_bApplyCfg.store(true); }

void ZTabletObj::TakeCommandState() {
  if (m_bPenIdSet.exchange(false)) m_Decoder->State().m_nPenId = m_nPenIdSet.load();
  if (m_bApplyCfg.exchange(false)) ApplyDevCfg();
  TakePendingOptions();
}

void ZTabletObj::PostKeyGroupShow(const Json::Value& payload) {
  if (m_bStopRead.load()) return;
  if (!m_DisplayWorker.IsRunning()) m_DisplayWorker.Start();
  m_DisplayWorker.PostCmdUnique(foundation::ZCmdPack::InitJsonPack(payload), IsSameKeyGroupPack);
}

bool ZTabletObj::IsConnReady() const { return !m_pDevConn->HasError() && m_pDevConn->IsOpen(); }

void ZTabletObj::EnableFuncOption(int type, int value) {
  if (type < kFuncOptionMultimedia || type > kFuncOptionTouchMonitor) return;
  const bool on = value != 0;
  {
    std::lock_guard guard(m_OptionLock);
    PendingOption& pending = m_PendingOptions[type - 1];
    if (!IsConnReady()) {
      // Waiting here would hold ZUser's lock, so a scan could not take a
      // tablet whose device went away: the read worker waits instead.
      if (m_bStopRead.load()) return;
      pending = {true, on, platform::Clock().TickMs() + kFuncOptionWaitMs};
      m_bOptionsPending.store(true);
      return;
    }
    pending.set = false;  // this newer request wins
  }
  SwitchFuncOption(type, on);
}

void ZTabletObj::TakePendingOptions() {
  if (!m_bOptionsPending.load()) return;
  const bool ready = IsConnReady();
  const uint64_t now = platform::Clock().TickMs();
  PendingOption due[kFuncOptionTouchMonitor];
  {
    std::lock_guard guard(m_OptionLock);
    bool left = false;
    for (int i = 0; i < kFuncOptionTouchMonitor; ++i) {
      PendingOption& pending = m_PendingOptions[i];
      if (!pending.set) continue;
      if (ready && now < pending.deadline) due[i] = pending;
      if (ready || now >= pending.deadline) pending.set = false;
      left = left || pending.set;
    }
    m_bOptionsPending.store(left);
  }
  for (int i = 0; i < kFuncOptionTouchMonitor; ++i) {
    if (due[i].set) SwitchFuncOption(i + 1, due[i].on);
  }
}

void ZTabletObj::SwitchFuncOption(int type, bool on) {
  switch (type) {
    case kFuncOptionMultimedia:
      m_pDevConn->EnableMultimedia(on);
      break;
    case kFuncOptionWindowsWheel:
      m_pDevConn->EnableWindowsWheel(on);
      break;
    case kFuncOptionTouchMonitor:
      m_pDevConn->EnableTouchMonitor(on);
      break;
    default:
      break;
  }
}

void ZTabletObj::PostPenPoint(bool tip, int x, int y) {
  const std::optional<std::string> target = m_PointCapture.OnPenPoint(tip);
  if (!target || !m_Ctx.mail) return;
  Json::Value param(Json::objectValue);
  param["ptX"] = x;
  param["ptY"] = y;
  Json::Value mail(Json::objectValue);
  mail["cmd"] = protocol::kNoticeCapturedPoint;
  mail["param"] = param;
  m_Ctx.mail->PostJsonMail(*target, mail);
}

}  // namespace penhost::input
