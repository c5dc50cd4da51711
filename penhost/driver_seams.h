#pragma once
// IDriverSeams: what Penhost's spine (the application object and the main
// window) calls of the subsystems that stand on it — the tablets and their
// user object, the settings model, the Wintab server, the pen output and the
// settings application's command handlers. The spine owns the order of these
// calls; each subsystem fills its own operations. Every operation is
// required: a composition that leaves one out does not compile.

#include <json/value.h>

#include <cstdint>

#include "platform/window/messages.h"

namespace penhost {

class IDriverSeams {
 public:
  virtual ~IDriverSeams() = default;

  // Start-up: loads the pointer-injection library and reports whether
  // injection is ready.
  virtual bool LoadPointerInjection() = 0;
  // Start-up: creates the Wintab server.
  virtual void InitWintabServer() = 0;

  // Main window creation, in this order: device-interface notices for the
  // main window, the settings tables (key-configuration
  // lock, ReloadEKeyCfg, LoadTabletLayout, LoadTabletCfg), the Wintab trace name
  // tables, then (after the mailbox) the user object's scan workers.
  virtual void RegisterDevNotify(platform::WindowHandle mainWnd) = 0;
  virtual void LoadSettingsTables() = 0;
  virtual void InitWintabNameTables() = 0;
  virtual void StartUser() = 0;

  // Main thread messages.
  virtual int64_t OnDeviceChange(uint64_t wParam, int64_t lParam) = 0;
  // Wintab requests (copied data with wParam 32), on the main thread or the
  // thread reading the main window's socket: safe on any thread.
  virtual int64_t OnWintabCopyData(const platform::CopyData& data) = 0;
  // Timer tick: the periodic scans the tuning file switches on.
  virtual void OnPeriodicScans() = 0;

  // The handler of a settings command, run on the mailbox reader worker.
  // False when the number has no handler.
  virtual bool RunDriverCmd(int cmd, const Json::Value& request) = 0;

  // Command 21 and teardown.
  virtual void SendAllUsageRecords() = 0;
  virtual void StopUserWorkers() = 0;
  // Teardown: the Wintab server and the virtual HID output object.
  virtual void DestroyOutputs() = 0;
};

}  // namespace penhost
