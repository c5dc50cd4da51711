#pragma once
// QuietTabletHooks: a stand-in for the subsystems above the tablets that
// answers every hook with "nothing" (no key side, no mapping). Tests derive
// from it and override the hooks they watch; the real composition fills
// every hook itself.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "penhost/input/key_report_handler.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_mapping.h"
#include "platform/system/foreground_windows.h"

namespace devices_test {

class QuietTabletHooks : public penhost::input::ITabletHooks {
 public:
  using ZTabletObj = penhost::input::ZTabletObj;
  void SendTrace(std::string_view) override {}
  void InitAfterConnect(ZTabletObj&) override {}
  void HandlePenData(ZTabletObj&, penhost::input::ZPenPacket&) override {}
  void OnPenIdChanged(ZTabletObj&, int) override {}
  void DoKeyFunc(ZTabletObj&, const penhost::settings::ZKeyFunc&, int, bool) override {}
  void DoPenKeyDown(ZTabletObj&, int, int) override {}
  bool HasPenKeyFunc(ZTabletObj&, int, int, penhost::settings::ZKeyFunc&) override { return false; }
  std::unique_ptr<penhost::input::IKeyReportHandler> CreateKeyReportHandler(ZTabletObj&) override {
    return std::make_unique<penhost::input::ZNoKeyReports>();
  }
  std::unique_ptr<penhost::input::ZTabletMapping> CreateMapping(const penhost::input::ZMappingDevice&) override {
    return nullptr;
  }
  void OnTabletStopping(ZTabletObj&) override {}
  void RecordDevConnect(const std::string&) override {}
  void RecordDevDisconnect(const std::string&) override {}
};

// A desktop without windows: no foreground application.
class NoForegroundWindows final : public platform::IForegroundWindows {
 public:
  platform::DesktopWindowId GetForegroundWindow() override { return 0; }
  std::string GetWindowProcessPath(platform::DesktopWindowId) override { return {}; }
  std::vector<platform::DesktopWindowId> GetVisibleChildren(platform::DesktopWindowId) override { return {}; }
  platform::DesktopWindowId GetWindowUnderCursor() override { return 0; }
  uint32_t GetWindowProcessId(platform::DesktopWindowId) override { return 0; }
  bool ActivateWindow(platform::DesktopWindowId) override { return false; }
};

}  // namespace devices_test
