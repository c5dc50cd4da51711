/*
 * Turns window messages, timer ticks and Penpanel's JSON commands into calls on IDriverSeams,
 * which does the actual driver work. OnCreate brings the driver up in a fixed order, opening the
 * mailbox and the timer near the end. From then on the main thread enters through HandleMessage
 * and OnTimer, while the mailbox worker enters through OnRecvMail and DispatchDriverCmd. The stop
 * command and the loss of Penpanel's mailbox both end in a WM_CLOSE posted to the window.
 */
#include "penhost/main_frame.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "foundation/app_cfg.h"
#include "foundation/cmd_msg.h"
#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/log_file.h"
#include "foundation/process_helpers.h"
#include "foundation/sys_helpers.h"
#include "penhost/outside_windows.h"
#include "penhost/wintab/monitor_feed.h"
#include "platform/ipc/mail_wire.h"
#include "platform/system/process.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "protocol/driver_link.h"
#include "protocol/mailboxes.h"
#include "protocol/wintab_wire.h"

namespace penhost {
namespace {

// Reads errno, so it has to run directly after the call that failed, before another call can
// overwrite it.
void LogCreateError() {
  foundation::LogFile().WriteLog("OnCreate Err:" + foundation::GetSystemErrorText(errno));
}

// The command number of a request: a missing "cmd" reads as 0; nullopt when
// "cmd" is there but is no number, which no handler answers.
std::optional<int> CommandNumber(const Json::Value& request) {
  const Json::Value& cmd = foundation::json::Member(request, "cmd");
  if (cmd.isNull()) return 0;
  if (!foundation::json::IsIntegral(cmd)) return std::nullopt;
  return foundation::json::AsInt(cmd);
}

}  // namespace

ZMainFrame::ZMainFrame(foundation::ZLocalMail& mail, IDriverSeams& seams) : m_Mail(mail), m_Seams(seams) {}

ZMainFrame::~ZMainFrame() {
  // The reader's lambda holds `this`, so it is taken off before the object goes; without a window
  // none was set.
  if (m_hWnd) platform::SetCopyDataReader(m_hWnd, protocol::wintab::kWintabCopyDataParam, nullptr);
  m_Timer.Stop();
}

int64_t ZMainFrame::HandleMessage(uint32_t msg, uint64_t wParam, int64_t lParam) {
  switch (msg) {
    case platform::WM_CREATE:
      return OnCreate();
    case platform::WM_DEVICECHANGE:
      return m_Seams.OnDeviceChange(wParam, lParam);
    case platform::WM_COPYDATA:
      if (wParam != protocol::wintab::kWintabCopyDataParam || lParam == 0) return 0;
      return m_Seams.OnWintabCopyData(*reinterpret_cast<const platform::CopyData*>(lParam));
    case foundation::kPostedCmdMsg:
      return foundation::HandlePostedCmdMsg(wParam);
    default:
      return ZMsgPumpWnd::HandleMessage(msg, wParam, lParam);
  }
}

// The tables are loaded before StartRecv and StartUser, because commands can arrive on the mailbox
// worker as soon as receiving starts. A mailbox that cannot be created is logged, and start-up
// goes on without it.
int64_t ZMainFrame::OnCreate() {
  if (!platform::SetProp(m_hWnd, foundation::kPropPenhostAppWnd, foundation::kSuiteMarker)) LogCreateError();
  // Lower-integrity senders need no filter change here: every peer is checked by its uid.
  foundation::RegisterPostedCmdTarget(m_hWnd, foundation::kPostedCmdMsg);
  m_Seams.RegisterDevNotify(m_hWnd);
  m_Seams.LoadSettingsTables();
  m_Seams.InitWintabNameTables();
  // Wintab clients' requests are answered on the thread that reads them.
  platform::SetCopyDataReader(m_hWnd, protocol::wintab::kWintabCopyDataParam,
                              [this](const platform::CopyData& data) { return m_Seams.OnWintabCopyData(data); });
  FindMonitorWnd();

  const std::string mailName = foundation::AppCfg().GetDriverMailName();
  const std::string created = m_Mail.CreateMail(mailName, this, protocol::kDriverMailSize);
  if (created == foundation::kMailSuccess) {
    m_Mail.StartRecv();
  } else {
    foundation::LogFile().WriteLog("CreateMail " + mailName + ": " + created);
  }
  m_Seams.StartUser();
  m_Timer.Start(kTimerIntervalMs);
  return 0;
}

void ZMainFrame::OnTimer(uint32_t id, uint32_t tickMs) {
  // Ticks of other timers are dropped, and id 0 never counts as a match, even if GetId gives 0
  // too.
  if (id == 0 || id != m_Timer.GetId()) return;
  if (foundation::LogFile().IsLogEnabled()) FindMonitorWnd();
  FindCompanionWnd();
  FindWheelWnd();

  if (m_Resume.OnTick(foundation::GetTimeStamp(foundation::kTimeStampSystemTime)))
    foundation::PostCmdMsg(foundation::kCmdResumeAutomatic, Json::Value());

  m_Seams.OnPeriodicScans();

  // Checked at each tick, so the driver outlives Penpanel's mailbox by about two seconds at most
  // while ticks arrive on time. The close is posted, which lets this handler return first.
  if (!foundation::ZLocalMail::IsMailExist(foundation::AppCfg().GetCfgAppMailName())) {
    foundation::LogFile().WriteLog("GetCfgWnd faile!");
    platform::PostMessage(m_hWnd, platform::WM_CLOSE, 0, 0);
  }
}

void ZMainFrame::OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) {
  if (value != platform::mail::kJsonMailValue) return;
  Json::Value request;
  if (!foundation::ParseJsonText(bytes.View(), request, foundation::kJsonTextUtf8)) return;
  DispatchDriverCmd(request);
}

void ZMainFrame::DispatchDriverCmd(const Json::Value& request) {
  // An empty optional equals no command number, so a request with a non-numeric "cmd" is traced,
  // matches no branch below and is reported as -1.
  const std::optional<int> cmd = CommandNumber(request);
  const bool traced = foundation::LogFile().IsOpen() || MonitorWnd() != 0;
  if (cmd != protocol::kCmdGetDevList && traced) {
    const std::string text = "Driver recv JSReq:" + foundation::json::ToStyled(request);
    foundation::LogFile().WriteLogA(text);
    SendTextToMonitor(text);
  }

  if (cmd == protocol::kCmdStopDriver) {
    StopOnCommand();
  } else if (cmd == protocol::kCmdExitDriver) {
    // Bypasses StopOnCommand: no usage records are sent and no WM_CLOSE is posted.
    platform::ExitProcessNow(0);
  } else if (cmd == protocol::kCmdRestartElevated) {
    RestartDriverElevated();
  } else if (cmd) {
    m_Seams.RunDriverCmd(*cmd, request);
  }

  if (MonitorWnd() != 0) {
    char finish[kFinishTextSize];
    // Command 22 gives "Driver Do CMD:22  finish".
    std::snprintf(finish, sizeof finish, "Driver Do CMD:%ld  finish", static_cast<long>(cmd.value_or(-1)));
    SendTextToMonitor(finish);
  }
}

// Runs on the mailbox worker, so the window is not closed here but asked to close by a posted
// message. The timer stops before the workers do, and the close comes last.
void ZMainFrame::StopOnCommand() {
  m_Seams.SendAllUsageRecords();
  m_Timer.Stop();
  m_Seams.StopUserWorkers();
  platform::PostMessage(m_hWnd, platform::WM_CLOSE, 0, 0);
}

void RestartDriverElevated() {
  if (foundation::IsRunAsAdmin()) return;
  foundation::LogFile().WriteLog("RestartDriverElevated: no elevation on this desktop, driver carries on");
}

}  // namespace penhost
