#pragma once
// ITabletHooks: what the tablet objects and their user object call of the
// subsystems above them (the Wintab server after a connect, the pen pipeline,
// key functions, key reports, the settings application's notices, usage
// records, the trace feed). The composition root fills them.
//
// ZInputContext: the services the devices area borrows for its whole life.

#include <json/value.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/desktop_helpers.h"
#include "foundation/work_thread.h"
#include "penhost/input/pen_packet.h"
#include "penhost/settings/key_func.h"

namespace foundation {
class ZLocalMail;
}
namespace platform {
class IDeviceServices;
class IForegroundWindows;
}  // namespace platform
namespace penhost::settings {
class ZTabletDesc;
}

namespace penhost::input {

class IKeyReportHandler;
class ZTabletMapping;
class ZTabletObj;
struct ZMappingDevice;

// Every hook is required: a composition that leaves one out does not compile.
// Tablets call them on their read worker unless a hook says otherwise.
class ITabletHooks {
 public:
  virtual ~ITabletHooks() = default;

  // A line for the Wintab trace feed (any thread).
  virtual void SendTrace(std::string_view text) = 0;

  // After every (re)opening of a tablet's connection and after a key function
  // changed its settings, once the tablet applied its device configuration:
  // the Wintab contexts take the desktop's current extents.
  virtual void InitAfterConnect(ZTabletObj& tablet) = 0;
  // One decoded pen sample: the live copy and the pen pipeline.
  virtual void HandlePenData(ZTabletObj& tablet, ZPenPacket& sample) = 0;
  // The pen id in the reports changed: notice 273 {"UUID", "PenID"} to the
  // settings application.
  virtual void OnPenIdChanged(ZTabletObj& tablet, int penId) = 0;
  // Runs a key function (kKeyClick, kKeyPress, kKeyRelease) of the tablet.
  virtual void DoKeyFunc(ZTabletObj& tablet, const settings::ZKeyFunc& func, int kind, bool penFunc) = 0;
  // Presses the function of pen button 1, 2 or 3 for the foreground application.
  virtual void DoPenKeyDown(ZTabletObj& tablet, int penId, int button) = 0;
  // The function of the pen's layout pen key for the foreground application.
  virtual bool HasPenKeyFunc(ZTabletObj& tablet, int penId, int penKeyIndex, settings::ZKeyFunc& out) = 0;
  // The key-side decoding of one tablet (express keys, touch keys, rings,
  // dials, wheel), made with the tablet (scan worker); never null.
  virtual std::unique_ptr<IKeyReportHandler> CreateKeyReportHandler(ZTabletObj& tablet) = 0;
  // The screen mapping of one tablet, made with the tablet; null leaves the
  // tablet unmapped (its samples reach no output).
  virtual std::unique_ptr<ZTabletMapping> CreateMapping(const ZMappingDevice& device) = 0;
  // While a tablet is destroyed, its workers already stopped: release what
  // the key functions still hold for it.
  virtual void OnTabletStopping(ZTabletObj& tablet) = 0;

  // Usage records: a tablet of `modelCode` connected or went away (scan worker).
  virtual void RecordDevConnect(const std::string& modelCode) = 0;
  virtual void RecordDevDisconnect(const std::string& modelCode) = 0;
};

struct ZInputContext {
  platform::IDeviceServices& devices;
  const settings::ZTabletDesc& desc;
  ITabletHooks& hooks;
  platform::IForegroundWindows& windows;  // the foreground application of the per-application settings
  std::filesystem::path programDir;  // where WintabMapMode.ini and shell.js live
  // Programs whose own window counts as the foreground application.
  foundation::ZShellList shellList{programDir / foundation::kShellListFile};
  // Set by the settings application's command 1; until then reports are dropped.
  std::atomic<bool> keyCfgReceived{false};
  // The process's mailbox object: notices and captured points to the
  // settings application. None: they are dropped.
  foundation::ZLocalMail* mail = nullptr;
};

}  // namespace penhost::input
