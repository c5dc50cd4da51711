#include "penhost/pipeline/pen_driver.h"

#include "penhost/input/tablet_obj.h"
#include "penhost/keys/key_funcs.h"
#include "penhost/keys/key_shell.h"
#include "penhost/output/key_board_obj.h"
#include "penhost/output/pen_output.h"
#include "penhost/output/vm_interface.h"
#include "penhost/pipeline/pen_pipeline.h"
#include "penhost/pipeline/tablet_side.h"
#include "penhost/pipeline/wintab_out_adapter.h"
#include "penhost/settings/dial_settings.h"
#include "penhost/settings/pen_settings.h"
#include "penhost/settings/tuning_files.h"
#include "penhost/wintab/wintab_interface.h"
#include "platform/core/clock.h"
#include "platform/inject/input_injector.h"
#include "platform/system/desktop.h"
#include "platform/system/process.h"

namespace penhost::pipeline {

namespace {

constexpr uint8_t kNeutralPenStatus = 0;

// The model code of the tablet whose sample this read worker handles: the
// pen-tool map is kept per model.
thread_local const std::string* tCurModel = nullptr;

// The window under the cursor at this read worker's current sample, taken
// when the pipeline asks for its process: activation and the image path
// then speak of that very window, and the desktop is asked once.
struct ZCursorWindow {
  platform::DesktopWindowId window = 0;
  uint32_t pid = 0;
};
thread_local ZCursorWindow tUnderCursor;

platform::IForegroundWindows& Windows() { return *platform::Desktop().foreground; }

uint32_t PidOf(platform::DesktopWindowId w) { return w ? Windows().GetWindowProcessId(w) : 0; }

void ForegroundPath(std::string& out) {
  const platform::DesktopWindowId w = Windows().GetForegroundWindow();
  out = w ? Windows().GetWindowProcessPath(w) : std::string();
}

uint32_t PidUnderCursor() {
  tUnderCursor.window = Windows().GetWindowUnderCursor();
  tUnderCursor.pid = PidOf(tUnderCursor.window);
  return tUnderCursor.pid;
}

// The executable of the process under the cursor: what the desktop tells of
// its window (the simulated desktop names programs only there), else what
// /proc tells of the process; the application in front when it is unknown.
void ImagePathOf(uint32_t pid, std::string& out) {
  out.clear();
  if (pid == 0) {
    ForegroundPath(out);
    return;
  }
  if (tUnderCursor.window != 0 && tUnderCursor.pid == pid) out = Windows().GetWindowProcessPath(tUnderCursor.window);
  if (out.empty()) out = platform::GetProcessImagePath(pid);
}

// A tip-down over a Wintab window of a background process brings that window
// to the front. The window learns it from the desktop (its focus changes);
// the Wintab request protocol has no activation message to add to that.
void ActivateWindowUnderCursor(uint32_t pid) {
  if (tUnderCursor.window != 0 && tUnderCursor.pid == pid) Windows().ActivateWindow(tUnderCursor.window);
}

}  // namespace

ZPenDriver::ZPenDriver(ZPenDriverDeps deps) : m_Deps(std::move(deps)) {
  m_Pen = std::make_unique<settings::ZPenSettings>(m_Deps.cfg);
  m_Dials = std::make_unique<settings::ZDialSettings>(m_Deps.cfg);
  m_WinInkOff = std::make_unique<settings::ZWinInkDisabledApps>(m_Deps.programDir / settings::kDisableWinInkFile);
  m_Keyboard = std::make_unique<output::ZKeyBoardObj>(m_Deps.input);
  keys::ZKeyFuncContext ctx{*m_Keyboard, m_Deps.input, *m_Deps.shell, m_Deps.cfg, m_Deps.desc, *m_Pen, *m_Dials,
                            m_Deps.usage};
  ctx.log = m_Deps.log;
  ctx.sendNeutralPenReport = [this](keys::IKeyTablet& tablet) { SendNeutralPenReport(tablet); };
  m_Funcs = std::make_unique<keys::ZKeyFuncs>(std::move(ctx));
  m_WintabOut = std::make_unique<ZWintabOutAdapter>();

  output::ZOutputSeams out{m_Deps.input, m_Deps.vm, m_Deps.pointer, m_WintabOut.get()};
  out.penTool = [this](std::string_view appPath) {
    return m_Funcs->PenTools().GetPenTool(appPath, tCurModel ? std::string_view(*tCurModel) : std::string_view());
  };
  out.imagePath = [](uint32_t pid) {
    std::string path;
    ImagePathOf(pid, path);
    return path;
  };
  out.companionWnd = m_Deps.companionWnd;
  out.companionMessage = m_Deps.companionMessage;
  m_Output = std::make_unique<output::ZPenOutput>(std::move(out));

  ZPipelineSeams seams{*m_Output, m_WintabOut.get(), &m_Funcs->HoldBits()};
  seams.pidUnderCursor = &PidUnderCursor;
  seams.foregroundPid = [] { return PidOf(Windows().GetForegroundWindow()); };
  seams.activateWindowUnderCursor = &ActivateWindowUnderCursor;
  seams.imagePath = &ImagePathOf;
  seams.foregroundAppPath = [] {
    std::string path;
    ForegroundPath(path);
    return path;
  };
  if (m_Deps.uiAppPath) seams.uiAppPath = [f = m_Deps.uiAppPath](std::string& out) { out = f(); };
  seams.isShiftDown = [this] { return m_Deps.input.IsKeyDown(platform::VK_SHIFT); };
  seams.sleep = [](uint32_t ms) { platform::Clock().SleepMs(ms); };
  seams.isShowPenData = m_Deps.isShowPenData;
  if (m_Deps.sendJsonToCfgWnd)
    seams.sendLiveAppPath = [f = m_Deps.sendJsonToCfgWnd](const std::string& path) {
      Json::Value param(Json::objectValue);
      param["AppPath"] = path;
      f(kLivePenAppPath, param);
    };
  if (m_Deps.companionWnd)
    seams.companionExists = [f = m_Deps.companionWnd] { return f() != platform::WindowHandle{}; };
  seams.isWinInkDisabledApp = [this](std::string_view title) { return m_WinInkOff->IsWinInkDisabledApp(title); };
  seams.injectReady = m_Deps.injectReady;
  seams.pointerInjectionOn = m_Deps.pointerInjectionOn;
  seams.virtualHidConnected = [this] { return m_Deps.vm.IsConnected(); };
  seams.isNeedSetCursorPosApp = m_Deps.isNeedSetCursorPosApp;
  seams.pressKeyCombo = [this](uint8_t vk, uint16_t mods, int kind) {
    m_Funcs->Actions().PressKeyCombo(vk, mods, kind);
  };
  seams.sendWheel = [this](int32_t amount) {
    const platform::Input in =
        platform::Input::Mouse(0, 0, amount, platform::MOUSEEVENTF_WHEEL, m_Deps.input.MessageExtraInfo());
    m_Deps.input.SendInput(std::span<const platform::Input>(&in, 1));
  };
  seams.doSoftKeyFunc = [this](keys::IKeyTablet& t, int index) { m_Funcs->Events().DoSoftKeyFunc(t, index); };
  m_Pipeline = std::make_unique<ZPenPipeline>(std::move(seams));

  m_SideDeps.reset(new ZTabletSideDeps{*m_Funcs, m_Deps.cfg, *m_Pen, *m_Dials, m_Deps.desc, m_Deps.usage});
  if (m_Deps.wheelWnd)
    m_SideDeps->sendWheelData = [f = m_Deps.wheelWnd](const output::ZWheelData& data) {
      const platform::WindowHandle w = f();
      if (w != platform::WindowHandle{}) output::SendWheelData(w, data);
    };
  m_SideDeps->forget = [this](ZTabletSide* side) { Forget(side); };
}

ZPenDriver::~ZPenDriver() = default;

void ZPenDriver::SendNeutralPenReport(const keys::IKeyTablet& tablet) {
  // The report id follows the pen path's 16K rule for this tablet's pressure range.
  bool over8K = false;
  {
    std::lock_guard guard(m_SidesLock);
    for (const auto& [obj, side] : m_Sides) {
      if (static_cast<const keys::IKeyTablet*>(side) == &tablet)
        over8K = side->Device().MaxPressure > output::kVmPressure8K;
    }
  }
  m_Deps.vm.SendPenReport(kNeutralPenStatus, 0, 0, 0, 0, 0, over8K);
}

bool ZPenDriver::LoadInjectDll() { return m_Output->LoadInjectDll(); }

void ZPenDriver::AttachWintab(wintab::WinTab32Interface* server) { m_WintabOut->Attach(server); }

std::unique_ptr<input::IKeyReportHandler> ZPenDriver::CreateKeyReportHandler(input::ZTabletObj& tablet) {
  auto side = std::make_unique<ZTabletSide>(tablet, *m_SideDeps);
  std::lock_guard guard(m_SidesLock);
  m_Sides[&tablet] = side.get();
  return side;
}

std::unique_ptr<input::ZTabletMapping> ZPenDriver::CreateMapping(const input::ZMappingDevice& device) {
  input::ZMappingHooks hooks;
  hooks.log = m_Deps.log;
  return std::make_unique<input::ZTabletMapping>(device, m_Deps.cfg, *m_Pen, m_Deps.displays, std::move(hooks));
}

ZTabletSide* ZPenDriver::Find(input::ZTabletObj& tablet) {
  std::lock_guard guard(m_SidesLock);
  auto it = m_Sides.find(&tablet);
  return it == m_Sides.end() ? nullptr : it->second;
}

void ZPenDriver::Forget(ZTabletSide* side) {
  std::lock_guard guard(m_SidesLock);
  for (auto it = m_Sides.begin(); it != m_Sides.end(); ++it) {
    if (it->second == side) {
      m_Sides.erase(it);
      return;
    }
  }
}

void ZPenDriver::HandlePenData(input::ZTabletObj& tablet, input::ZPenPacket& sample) {
  ZTabletSide* side = Find(tablet);
  if (!side) return;
  tCurModel = &side->Device().modelCode;
  m_Pipeline->HandlePenData(*side, sample);
  tCurModel = nullptr;
}

void ZPenDriver::DoKeyFunc(input::ZTabletObj& tablet, const settings::ZKeyFunc& func, int kind, bool penFunc) {
  if (ZTabletSide* side = Find(tablet)) m_Funcs->Exec().DoKeyFunc(*side, func, kind, penFunc);
}

void ZPenDriver::DoPenKeyDown(input::ZTabletObj& tablet, int penId, int button) {
  if (ZTabletSide* side = Find(tablet)) m_Funcs->Events().DoPenKeyDown(*side, penId, button);
}

bool ZPenDriver::HasPenKeyFunc(input::ZTabletObj& tablet, int penId, int penKeyIndex, settings::ZKeyFunc& out) {
  ZTabletSide* side = Find(tablet);
  return side && m_Funcs->Events().HasPenKeyFunc(*side, penId, penKeyIndex, out);
}

void ZPenDriver::OnTabletStopping(input::ZTabletObj& tablet) {
  ZTabletSide* side = Find(tablet);
  if (!side) return;
  side->ReleaseHeld();
  if (m_Pipeline->IsSpaceHeld()) m_Pipeline->ReleaseSpace();
}

}  // namespace penhost::pipeline
