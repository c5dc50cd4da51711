#include "penhost/input/tablet_obj.h"

#include "foundation/log_file.h"
#include "penhost/input/ble_link.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/dev_options.h"
#include "penhost/input/key_report_handler.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/core/clock.h"
#include "platform/window/message_loop.h"

namespace penhost::input {

ZTabletObj::ZTabletObj(const ZDevInfo& info, ZInputContext& ctx)
    : m_Ctx(ctx),
      m_DevInfo(info),
      m_pDevConn(std::make_unique<ZDevConn>(ctx.devices, info,
                                            [&hooks = ctx.hooks](std::string_view t) { hooks.SendTrace(t); })),
      m_CurApp([&ctx] { return foundation::GetForegroundAppPath(ctx.windows, ctx.shellList); }) {
  m_Keys = m_Ctx.hooks.CreateKeyReportHandler(*this);
  m_Decoder = std::make_unique<ZReportDecoder>(
      ZDecodeDevice{m_DevInfo.info.strCustomerCode, m_DevInfo.info.strRDCode}, static_cast<IPenReportHost&>(*this), *m_Keys);
  m_Mapping = m_Ctx.hooks.CreateMapping(ZMappingDevice{GetUUID(), m_DevInfo.info.strRDCode, m_DevInfo.info.MaxX,
                                                       m_DevInfo.info.MaxY, m_DevInfo.info.MaxPressure});
}

ZTabletObj::~ZTabletObj() {
  // No posted command may reach this object while it comes apart.
  Unregister(this);
  foundation::LogFile().WriteLog("ZTabletObj::~ZTabletObj()  Start");
  // The workers stop before the held functions are released, so only this
  // thread drives them from here on.
  StopThreads();
  m_Decoder->ReleasePenKeyFunc();
  m_Ctx.hooks.OnTabletStopping(*this);
  if (!m_pDevConn->HasError() && m_pDevConn->IsOpen() && m_DevInfo.type != kConnBle) {
    uint8_t reply[kStringBufSize] = {};
    const uint8_t request = m_DevInfo.info.strCustomerCode == kCustomerDev20 ? kReqMultimedia : kReqClose;
    m_pDevConn->GetIndexedString(request, reply);
  }
  foundation::LogFile().WriteLog("ZTabletObj::~ZTabletObj()  End");
}

std::string ZTabletObj::GetUUID() const { return ModelCode(m_DevInfo.info); }

void ZTabletObj::StartRead() {
  m_bOpenedAtStart = m_pDevConn->Open();
  if (!m_ReadWorker.IsRunning()) m_ReadWorker.Start();
  m_ReadWorker.PostCmd(foundation::ZCmdPack(kPackReadLoop));
}

void ZTabletObj::HandlePack(const foundation::ZCmdPack& pack) {
  if (pack.nCmd == kPackReadLoop) {
    ReadLoop();
  } else if (pack.nCmd == kPackKeyGroupShow) {
    m_KeyGroups.ShowKeyGroupNames(pack.jsData, *m_pDevConn, [this](uint32_t ms) { return WaitUnlessStopped(ms); });
  }
}

void ZTabletObj::OnCmdMsg(const std::string& cmd, const Json::Value&) {
  if (cmd != kCmdResume) return;
  uint8_t reply[kStringBufSize] = {};
  m_pDevConn->GetIndexedString(kReqInfoBlock, reply);
}

void ZTabletObj::ReadLoop() {
  uint8_t report[kReportBufSize] = {};
  // A connection opened by StartRead gets its configuration like a reopened one.
  if (m_bOpenedAtStart) {
    m_bOpenedAtStart = false;
    InitAfterConnect();
  }
  while (!m_bStopRead.load()) {
    // Thread timers of the key functions and the Wintab proximity rule fire here.
    platform::Msg msg;
    while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);

    TakeCommandState();
    size_t length = 0;
    if (ReadReport(report, &length) && length != 0 && m_Ctx.keyCfgReceived.load()) {
      m_Decoder->DispatchReport(report, length);
    }
  }
}

bool ZTabletObj::ReadReport(uint8_t* buffer, size_t* length) {
  *length = 0;
  if (m_pDevConn->HasError() || !m_pDevConn->IsOpen()) {
    if (!WaitUnlessStopped(kReopenWaitMs)) return false;
    if (!m_pDevConn->Open()) return false;
    InitAfterConnect();
  }
  return m_pDevConn->ReadReport(buffer, length);
}

bool ZTabletObj::WaitUnlessStopped(uint32_t ms) {
  std::unique_lock guard(m_StopLock);
  const uint64_t deadline = platform::Clock().TickMs() + ms;
  while (!m_bStopRead.load()) {
    const uint64_t now = platform::Clock().TickMs();
    if (now >= deadline) return true;
    platform::Clock().WaitFor(m_StopSignal, guard, static_cast<uint32_t>(deadline - now));
  }
  return false;
}

void ZTabletObj::InitAfterConnect() {
  ApplyDevCfg();
  m_Ctx.hooks.InitAfterConnect(*this);
}

void ZTabletObj::ApplyDevCfg() {
  if (!m_Mapping) return;
  m_Mapping->ApplyDevCfg({}, m_Decoder->State().m_nPenId);
  m_Decoder->State().m_bPenKeys = m_Mapping->Options().penKeysOn != 0;
}

void ZTabletObj::StopThreads() {
  {
    std::lock_guard guard(m_StopLock);
    m_bStopRead.store(true);
  }
  m_StopSignal.notify_all();
  m_ReadWorker.Stop();
  m_DisplayWorker.Stop();
}

void ZTabletObj::StopWorkers() {
  StopThreads();
  m_pDevConn->SetError(true);
}

void ZTabletObj::SendTrace(std::string_view text) { m_Ctx.hooks.SendTrace(text); }

void ZTabletObj::OnPenIdChanged(int penId) {
  foundation::LogFile().WriteLog("PenID=" + std::to_string(penId));
  m_Ctx.hooks.OnPenIdChanged(*this, penId);
}

void ZTabletObj::DoKeyFunc(const settings::ZKeyFunc& func, int kind, bool penFunc) {
  m_Ctx.hooks.DoKeyFunc(*this, func, kind, penFunc);
}

void ZTabletObj::DoPenKeyDown(int penId, int button) { m_Ctx.hooks.DoPenKeyDown(*this, penId, button); }

bool ZTabletObj::HasPenKeyFunc(int penId, int penKeyIndex, settings::ZKeyFunc& out) {
  return m_Ctx.hooks.HasPenKeyFunc(*this, penId, penKeyIndex, out);
}

int ZTabletObj::GetPenKeyIndex(int penId) { return m_Ctx.desc.GetPenKeyIndex(penId); }

void ZTabletObj::HandlePenData(ZPenPacket& sample) { m_Ctx.hooks.HandlePenData(*this, sample); }

}  // namespace penhost::input
