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
}

void ZTabletObj::PostKeyGroupShow(const Json::Value& payload) {
  if (m_bStopRead.load()) return;
  if (!m_DisplayWorker.IsRunning()) m_DisplayWorker.Start();
  m_DisplayWorker.PostCmdUnique(foundation::ZCmdPack::InitJsonPack(payload), IsSameKeyGroupPack);
}

bool ZTabletObj::IsConnReady() const { return !m_pDevConn->HasError() && m_pDevConn->IsOpen(); }

void ZTabletObj::EnableFuncOption(int type, int value) {
  const uint64_t start = platform::Clock().TickMs();
  while (!IsConnReady()) {
    // A tablet being taken down will not connect again.
    if (m_bStopRead.load() || platform::Clock().TickMs() - start >= kFuncOptionWaitMs) return;
    platform::Clock().SleepMs(kFuncOptionPollMs);
  }
  const bool on = value != 0;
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
