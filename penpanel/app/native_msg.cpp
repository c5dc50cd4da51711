#include "penpanel/app/native_msg.h"

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/virtual_device.h"
#include "platform/window/message_loop.h"
#include "protocol/driver_link.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstring>

namespace penpanel {
namespace {

namespace fj = foundation::json;

ServiceSlot<RefusalLog> g_Refusals("the copied-data refusals");

void Post(const char* name, const Json::Value& payload = Json::Value()) {
  CmdMsgParam p;
  p.jsParam = payload;
  PostCmdMsg(QLatin1String(name), p);
}

}  // namespace

void InstallCopyDataRefusals(RefusalLog* refusals) { g_Refusals.Install(refusals); }

// The driver link keeps the handle (it sends it to Penhost as "UIWnd").
void SetMainWndHandle(platform::WindowHandle hwnd) { SetMainWindowHandle(static_cast<int64_t>(hwnd)); }
platform::WindowHandle GetMainWndHandle() { return static_cast<platform::WindowHandle>(MainWindowHandle()); }

std::string CopyDataRefusal(platform::WindowHandle target, uint64_t wParam, const platform::CopyData& data,
                            int believedPid) {
  if (target == 0 || target != GetMainWndHandle()) return "not for the main window";
  if (wParam != foundation::kSuiteMarker) return "wrong marker " + std::to_string(wParam);
  if (data.dwData != foundation::kCopyKindToCfgWnd) return "wrong kind " + std::to_string(data.dwData);
  if (data.lpData == nullptr) return "no data";
  if (believedPid <= 0 || data.senderPid != static_cast<uint32_t>(believedPid))
    return "from process " + std::to_string(data.senderPid) + ", not the Penhost this application started";
  return {};
}

std::string CopyDataText(const platform::CopyData& data) {
  if (!data.lpData) return {};
  const char* bytes = static_cast<const char*>(data.lpData);
  const void* nul = std::memchr(bytes, 0, data.cbData);
  const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : data.cbData;
  return std::string(bytes, length);
}

void HandleCopyDataText(const std::string& text) {
  Json::Value v;
  if (!fj::Parse(text, v) || !v.isObject()) return;
  const Json::Value& param = fj::Member(v, "param");
  // A device change still queued when the exit ended the device proxy has no one to go to: dropped.
  switch (fj::GetInt(v, "cmd", 0)) {
    case protocol::kCopyLivePenData: Post(msg::UpdatePrimaryPenData, param); break;
    case protocol::kCopyLivePenAppPath: Post(msg::CurAppPathInDriver, param); break;
    case protocol::kCopyDevRemoved:
      if (ZVirtualDevice* link = ExistingDriverLink()) link->RemoveDev(param);
      break;
    case 0:
      if (fj::GetString(param, "Msg") == msg::DevConnected) {
        ZVirtualDevice* link = ExistingDriverLink();
        if (!link) break;
        link->m_bIgnoreNextDevList = true;
        link->OnNewDevice(fj::Member(param, "TabletInfo"));
      }
      break;
    default: break;
  }
}

int64_t HandleCopyDataMsg(const platform::Msg& msg, int believedPid) {
  const auto* data = reinterpret_cast<const platform::CopyData*>(msg.lParam);
  if (msg.message != platform::WM_COPYDATA || !data) return 0;
  const std::string why = CopyDataRefusal(msg.hwnd, msg.wParam, *data, believedPid);
  if (!why.empty()) {
    g_Refusals.Get().Write(TheLogFile(), QStringLiteral("process %1").arg(data->senderPid),
                   QStringLiteral("copied data refused: ") + QString::fromStdString(why));
    return 0;
  }
  std::string text = CopyDataText(*data);
  platform::ReplyMessage(0);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [text = std::move(text)] { HandleCopyDataText(text); }, Qt::QueuedConnection);
  return 0;
}

int64_t HandleNativeMsg(const platform::Msg& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (ZVKeyBoardWnd::IsAnyWndVisible()) Post(msg::UpdateButtonsMouseEnterAndLeaveStatus);
      break;
    case WM_ACTIVATE: Post(msg::CheckWndFocuse); break;
    default: break;
  }
  return 0;
}

}  // namespace penpanel
