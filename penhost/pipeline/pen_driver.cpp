#include "penhost/pipeline/pen_driver.h"

#include "penhost/input/tablet_obj.h"
#include "penhost/keys/key_funcs.h"
#include "penhost/keys/key_shell.h"
#include "penhost/output/key_board_obj.h"
#include "penhost/output/pen_output.h"
#include "penhost/output/vm_interface.h"
#include "penhost/pipeline/driver_pen_desktop.h"
#include "penhost/pipeline/pen_pipeline.h"
#include "penhost/pipeline/tablet_side.h"
#include "penhost/pipeline/wintab_out_adapter.h"
#include "penhost/settings/dial_settings.h"
#include "penhost/settings/pen_settings.h"
#include "penhost/settings/tuning_files.h"
#include "penhost/wintab/wintab_interface.h"
#include "platform/core/clock.h"
#include "platform/inject/input_injector.h"
#include "platform/system/foreground_windows.h"
#include "platform/system/process.h"
#include "protocol/driver_link.h"

namespace penhost::pipeline {

namespace {

constexpr uint8_t kNeutralPenStatus = 0;

}  // namespace

ZPenDriver::ZPenDriver(ZPenDriverDeps deps) : m_Deps(std::move(deps)) {
  m_Pen = std::make_unique<settings::ZPenSettings>(m_Deps.cfg);
  m_Dials = std::make_unique<settings::ZDialSettings>(m_Deps.cfg);
  m_WinInkOff = std::make_unique<settings::ZWinInkDisabledApps>(m_Deps.programDir / settings::kDisableWinInkFile);
  m_Keyboard = std::make_unique<output::ZKeyBoardObj>(m_Deps.input);
  keys::ZKeyFuncContext ctx{*m_Keyboard, m_Deps.input, *m_Deps.shell, m_Deps.cfg, m_Deps.desc,
                            *m_Pen, *m_Dials, m_Deps.displays, m_Deps.usage};
  ctx.log = [&host = m_Deps.host](std::string_view line) { host.Log(line); };
  ctx.sendNeutralPenReport = [this](keys::IKeyTablet& tablet) { SendNeutralPenReport(tablet); };
  m_Funcs = std::make_unique<keys::ZKeyFuncs>(std::move(ctx));
  m_WintabOut = std::make_unique<ZWintabOutAdapter>();
  m_Desktop = std::make_unique<DriverPenDesktop>(m_Deps, *m_Funcs, *m_WinInkOff);
  m_Output = std::make_unique<output::ZPenOutput>(
      output::ZOutputSeams{m_Deps.input, m_Deps.vm, m_Deps.pointer, *m_Desktop, m_WintabOut.get()});
  m_Pipeline = std::make_unique<ZPenPipeline>(ZPipelineSeams{*m_Output, *m_WintabOut, m_Funcs->HoldBits(), *m_Desktop});

  m_SideDeps.reset(new ZTabletSideDeps{*m_Funcs, m_Deps.cfg, *m_Pen, *m_Dials, m_Deps.desc, m_Deps.usage});
  m_SideDeps->sendWheelData = [&host = m_Deps.host](const output::ZWheelData& data) {
    const platform::WindowHandle w = host.WheelWnd();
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

void ZPenDriver::ResetWintabSysExtents() { m_WintabOut->ResetSysExtents(); }

std::unique_ptr<input::IKeyReportHandler> ZPenDriver::CreateKeyReportHandler(input::ZTabletObj& tablet) {
  auto side = std::make_unique<ZTabletSide>(tablet, *m_SideDeps);
  std::lock_guard guard(m_SidesLock);
  m_Sides[&tablet] = side.get();
  return side;
}

std::unique_ptr<input::ZTabletMapping> ZPenDriver::CreateMapping(const input::ZMappingDevice& device) {
  input::ZMappingHooks hooks;
  hooks.log = [&host = m_Deps.host](std::string_view line) { host.Log(line); };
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
  if (ZTabletSide* side = Find(tablet)) m_Pipeline->HandlePenData(*side, sample);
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
