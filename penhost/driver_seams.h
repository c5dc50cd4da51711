#pragma once
// IDriverSeams: what Penhost's spine (the application object and the main
// window) calls of the subsystems that stand on it — the tablets and their
// user object, the settings model, the Wintab server, the pen output and the
// settings application's command handlers. The spine owns the order of these
// calls; each subsystem fills its own operations. The defaults do nothing, so
// a stand-in for the subsystems overrides only what it watches.

#include <json/value.h>

#include <cstdint>

#include "platform/window/messages.h"

namespace penhost {

class IDriverSeams {
 public:
  virtual ~IDriverSeams() = default;

  // Start-up: loads the pointer-injection library and reports whether
  // injection is ready.
  virtual bool LoadPointerInjection() { return false; }
  // Start-up: creates the Wintab server.
  virtual void InitWintabServer() {}

  // Main window creation, in this order: device-interface notices for the
  // main window, the settings tables (key-configuration
  // lock, ReloadEKeyCfg, LoadTabletLayout, LoadTabletCfg), the Wintab trace name
  // tables, then (after the mailbox) the user object's scan workers.
  virtual void RegisterDevNotify(platform::WindowHandle mainWnd) {}
  virtual void LoadSettingsTables() {}
  virtual void InitWintabNameTables() {}
  virtual void StartUser() {}

  // Main thread messages.
  virtual int64_t OnDeviceChange(uint64_t wParam, int64_t lParam) { return 0; }
  // Wintab requests (copied data with wParam 32); creates the server on demand.
  virtual int64_t OnWintabCopyData(const platform::CopyData& data) { return 0; }
  // Timer tick: the periodic scans the tuning file switches on.
  virtual void OnPeriodicScans() {}

  // The handler of a settings command, run on the mailbox reader worker.
  // False when the number has no handler.
  virtual bool RunDriverCmd(int cmd, const Json::Value& request) { return false; }

  // Command 21 and teardown.
  virtual void SendAllUsageRecords() {}
  virtual void StopUserWorkers() {}
  // Teardown: the Wintab server and the virtual HID output object.
  virtual void DestroyOutputs() {}
};

}  // namespace penhost
