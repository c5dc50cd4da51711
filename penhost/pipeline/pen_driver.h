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

namespace Json {
class Value;
}

namespace platform {
class IDisplays;
class IForegroundWindows;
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
class IPenDesktop;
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

// What the pen driver asks of the process around it: the settings
// application's side, the outside windows, the configuration and the log.
// Every call is required; they come from the tablets' read workers.
class IPenDriverHost {
 public:
  virtual ~IPenDriverHost() = default;
  // Penpanel's pen-data view is open.
  virtual bool IsShowPenData() = 0;
  // Copied data {"cmd", "param"} to Penpanel's main window.
  virtual void SendJsonToCfgWnd(int cmd, const Json::Value& param) = 0;
  // The application wants the cursor moved along with pointer input.
  virtual bool IsNeedSetCursorPosApp(const std::string& appPath, bool rightHeld) = 0;
  // The outside windows: the companion bar and its message, the wheel overlay; 0 when missing.
  virtual platform::WindowHandle CompanionWnd() = 0;
  virtual uint32_t CompanionMessage() = 0;
  virtual platform::WindowHandle WheelWnd() = 0;
  // Pointer injection reported ready at start; "EnableInject"; "UIAppPath".
  virtual bool InjectReady() = 0;
  virtual bool PointerInjectionOn() = 0;
  virtual std::string UiAppPath() = 0;
  // One line of the driver's log.
  virtual void Log(std::string_view line) = 0;
};

struct ZPenDriverDeps {
  settings::ZEKeyCfg& cfg;
  const settings::ZTabletDesc& desc;
  platform::IDisplays& displays;
  platform::IInputInjector& input;
  platform::IPointerInjector& pointer;
  platform::IForegroundWindows& windows;  // the window under the cursor and in front
  output::VMInterface& vm;
  IPenDriverHost& host;
  std::unique_ptr<keys::IKeyShell> shell;
  std::filesystem::path programDir;  // DisableWinInk.cfg
  settings::ZUsageRecords* usage = nullptr;  // null: key uses are not counted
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
  // After a tablet (re)connected: the Wintab contexts take the desktop's
  // current extents (nothing without a server).
  void ResetWintabSysExtents();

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
  std::unique_ptr<output::IPenDesktop> m_Desktop;
  std::unique_ptr<output::ZPenOutput> m_Output;
  std::unique_ptr<ZPenPipeline> m_Pipeline;
  std::unique_ptr<ZTabletSideDeps> m_SideDeps;
  std::mutex m_SidesLock;  // guards m_Sides
  std::unordered_map<const input::ZTabletObj*, ZTabletSide*> m_Sides;
};

}  // namespace penhost::pipeline
