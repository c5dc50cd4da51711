/*
 * Forwards each question of the pen path to the object that knows the answer: the window sample,
 * the host, the input backend, the virtual digitizer, the key functions or the tuning list. Little
 * is computed here; only the live path notice and the wheel event are put together on the spot.
 * The answers are not cached in this class.
 */
#include "penhost/pipeline/driver_pen_desktop.h"

#include <json/value.h>

#include <span>

#include "penhost/keys/key_actions.h"
#include "penhost/keys/key_events.h"
#include "penhost/keys/key_funcs.h"
#include "penhost/keys/pen_tool_map.h"
#include "penhost/output/vm_interface.h"
#include "penhost/pipeline/pen_driver.h"
#include "penhost/settings/tuning_files.h"
#include "platform/core/clock.h"
#include "platform/inject/input_injector.h"
#include "platform/window/message_loop.h"
#include "protocol/driver_link.h"

namespace penhost::pipeline {

// The dependencies are kept by reference, not copied, so deps, funcs and winInkOff must outlive
// this object.
DriverPenDesktop::DriverPenDesktop(const ZPenDriverDeps& deps, keys::ZKeyFuncs& funcs,
                                   settings::ZWinInkDisabledApps& winInkOff)
    : m_Deps(deps), m_Funcs(funcs), m_WinInkOff(winInkOff), m_Sample(deps.windows) {}

output::CursorWindow DriverPenDesktop::WindowUnderCursor(bool fresh) { return m_Sample.WindowUnderCursor(fresh); }
uint32_t DriverPenDesktop::ForegroundPid() { return m_Sample.ForegroundPid(); }
void DriverPenDesktop::ActivateWindow(const output::CursorWindow& w) { m_Sample.ActivateWindow(w); }
void DriverPenDesktop::ImagePath(const output::CursorWindow& w, std::string& out) { m_Sample.ImagePath(w, out); }
std::string DriverPenDesktop::ForegroundAppPath() { return m_Sample.ForegroundAppPath(); }

bool DriverPenDesktop::IsShiftDown() { return m_Deps.input.IsKeyDown(platform::VK_SHIFT); }

// Waits on the platform clock rather than the system directly, so whatever clock is installed
// there governs the delay.
void DriverPenDesktop::Sleep(uint32_t ms) { platform::Clock().SleepMs(ms); }

bool DriverPenDesktop::PostMessage(platform::WindowHandle wnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  // The platform:: qualifier is needed: a bare PostMessage would name this member and call itself
  // without end.
  return platform::PostMessage(wnd, msg, wParam, lParam);
}

// Replaces whatever the caller's string held.
void DriverPenDesktop::UiAppPath(std::string& out) { out = m_Deps.host.UiAppPath(); }

bool DriverPenDesktop::IsWinInkDisabledApp(std::string_view fileTitle) {
  return m_WinInkOff.IsWinInkDisabledApp(fileTitle);
}

bool DriverPenDesktop::InjectReady() { return m_Deps.host.InjectReady(); }
bool DriverPenDesktop::PointerInjectionOn() { return m_Deps.host.PointerInjectionOn(); }
// Asked of the device at each call, so a digitizer that opens or closes later changes the answer.
bool DriverPenDesktop::VirtualHidConnected() { return m_Deps.vm.IsConnected(); }
platform::WindowHandle DriverPenDesktop::CompanionWnd() { return m_Deps.host.CompanionWnd(); }
uint32_t DriverPenDesktop::CompanionMessage() { return m_Deps.host.CompanionMessage(); }

int DriverPenDesktop::PenTool(std::string_view appPath, std::string_view modelCode) {
  return m_Funcs.PenTools().GetPenTool(appPath, modelCode);
}

bool DriverPenDesktop::IsNeedSetCursorPosApp(const std::string& appPath, bool rightHeld) {
  return m_Deps.host.IsNeedSetCursorPosApp(appPath, rightHeld);
}

bool DriverPenDesktop::IsShowPenData() { return m_Deps.host.IsShowPenData(); }

void DriverPenDesktop::SendLiveAppPath(const std::string& appPath) {
  // Made an object from the start, as the settings window receives named fields.
  Json::Value param(Json::objectValue);
  param["AppPath"] = appPath;
  m_Deps.host.SendJsonToCfgWnd(protocol::kCopyLivePenAppPath, param);
}

void DriverPenDesktop::PressKeyCombo(uint8_t vk, uint16_t mods, int kind) {
  m_Funcs.Actions().PressKeyCombo(vk, mods, kind);
}

void DriverPenDesktop::SendWheel(int32_t amount) {
  // The movement is 0, 0, so the event only turns the wheel; amount passes through with its sign.
  const platform::Input in =
      platform::Input::Mouse(0, 0, amount, platform::MOUSEEVENTF_WHEEL, m_Deps.input.MessageExtraInfo());
  // The span covers one local event, which lives until SendInput returns.
  m_Deps.input.SendInput(std::span<const platform::Input>(&in, 1));
}

void DriverPenDesktop::DoSoftKeyFunc(keys::IKeyTablet& tablet, int index) {
  m_Funcs.Events().DoSoftKeyFunc(tablet, index);
}

}  // namespace penhost::pipeline
