#pragma once
// ZPenDriver: the driver's key functions, outputs and pen pipeline put
// together for Penhost's tablets — what the tablet hooks of the composition
// root delegate to. Owns the pen and dial settings views, the keyboard
// injector, the key shell, the key functions, the output back-ends, the
// Wintab adapter and the pipeline; knows each tablet's side object.
//
// m_SidesLock guards the tablet-to-side map only; hooks look a side up
// under it and call it outside.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "penhost/input/key_report_handler.h"
#include "penhost/input/pen_packet.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/settings/key_func.h"
#include "platform/window/messages.h"

namespace platform {
class IDisplays;
class IInputInjector;
class IPointerInjector;
}  // namespace platform
namespace penhost::input {
class ZTabletObj;
}
namespace penhost::keys {
class IKeyShell;
class IKeyTablet;
class ZKeyFuncs;
}  // namespace penhost::keys
namespace penhost::output {
class VMInterface;
class ZKeyBoardObj;
class ZPenOutput;
}  // namespace penhost::output
namespace penhost::settings {
class ZDialSettings;
class ZEKeyCfg;
class ZPenSettings;
class ZTabletDesc;
class ZUsageRecords;
class ZWinInkDisabledApps;
}  // namespace penhost::settings
namespace penhost::wintab {
class WinTab32Interface;
}

namespace penhost::pipeline {

class ZPenPipeline;
class ZTabletSide;
class ZWintabOutAdapter;
struct ZTabletSideDeps;

struct ZPenDriverDeps {
  settings::ZEKeyCfg& cfg;
  const settings::ZTabletDesc& desc;
  platform::IDisplays& displays;
  platform::IInputInjector& input;
  platform::IPointerInjector& pointer;
  output::VMInterface& vm;
  std::unique_ptr<keys::IKeyShell> shell;
  std::filesystem::path programDir;            // DisableWinInk.cfg
  settings::ZUsageRecords* usage = nullptr;
  // The settings application's side: live switch, copied data, cursor rule.
  std::function<bool()> isShowPenData;
  std::function<void(int cmd, const Json::Value& param)> sendJsonToCfgWnd;
  std::function<bool(const std::string& appPath, bool rightHeld)> isNeedSetCursorPosApp;
  // Outside windows and the injection-ready state.
  std::function<platform::WindowHandle()> companionWnd;
  std::function<uint32_t()> companionMessage;
  std::function<platform::WindowHandle()> wheelWnd;
  std::function<bool()> injectReady;
  std::function<std::string()> uiAppPath;
  std::function<bool()> pointerInjectionOn;
  std::function<void(std::string_view)> log;
};

class ZPenDriver {
 public:
  explicit ZPenDriver(ZPenDriverDeps deps);
  ~ZPenDriver();
  ZPenDriver(const ZPenDriver&) = delete;
  ZPenDriver& operator=(const ZPenDriver&) = delete;

  // Pointer injection, once at start: the ready state it reports.
  bool LoadInjectDll();
  // The Wintab server once made; null at teardown, before it goes, so no
  // packet reaches it after.
  void AttachWintab(wintab::WinTab32Interface* server);

  // The tablet hooks.
  std::unique_ptr<input::IKeyReportHandler> CreateKeyReportHandler(input::ZTabletObj& tablet);
  std::unique_ptr<input::ZTabletMapping> CreateMapping(const input::ZMappingDevice& device);
  void HandlePenData(input::ZTabletObj& tablet, input::ZPenPacket& sample);
  void DoKeyFunc(input::ZTabletObj& tablet, const settings::ZKeyFunc& func, int kind, bool penFunc);
  void DoPenKeyDown(input::ZTabletObj& tablet, int penId, int button);
  bool HasPenKeyFunc(input::ZTabletObj& tablet, int penId, int penKeyIndex, settings::ZKeyFunc& out);
  void OnTabletStopping(input::ZTabletObj& tablet);

  keys::ZKeyFuncs& Funcs() { return *m_Funcs; }
  // The side of a tablet; null when it has none (yet).
  ZTabletSide* Find(input::ZTabletObj& tablet);
  // Called by a side as it goes away.
  void Forget(ZTabletSide* side);

 private:
  // The neutral virtual-digitizer report after a pen-tool change of `tablet`.
  void SendNeutralPenReport(const keys::IKeyTablet& tablet);

  ZPenDriverDeps m_Deps;
  std::unique_ptr<settings::ZPenSettings> m_Pen;
  std::unique_ptr<settings::ZDialSettings> m_Dials;
  std::unique_ptr<settings::ZWinInkDisabledApps> m_WinInkOff;
  std::unique_ptr<output::ZKeyBoardObj> m_Keyboard;
  std::unique_ptr<keys::ZKeyFuncs> m_Funcs;
  std::unique_ptr<ZWintabOutAdapter> m_WintabOut;
  std::unique_ptr<output::ZPenOutput> m_Output;
  std::unique_ptr<ZPenPipeline> m_Pipeline;
  std::unique_ptr<ZTabletSideDeps> m_SideDeps;
  std::mutex m_SidesLock;  // guards m_Sides
  std::unordered_map<const input::ZTabletObj*, ZTabletSide*> m_Sides;
};

}  // namespace penhost::pipeline
