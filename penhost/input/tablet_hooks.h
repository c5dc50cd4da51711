#pragma once
// ITabletHooks: what the tablet objects and their user object call of the
// subsystems above them (device configuration and the Wintab server after a
// connect, the pen pipeline, key functions, key reports, usage records, the
// trace feed). The composition root fills them;
// each does nothing until its subsystem is built.
//
// ZInputContext: the services the devices area borrows for its whole life.

#include <json/value.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/work_thread.h"
#include "penhost/input/pen_packet.h"
#include "penhost/settings/key_func.h"

namespace foundation {
class ZLocalMail;
}
namespace platform {
class IDeviceServices;
}
namespace penhost::settings {
class ZTabletDesc;
}

namespace penhost::input {

class IKeyReportHandler;
class ZTabletMapping;
class ZTabletObj;
struct ZMappingDevice;

class ITabletHooks {
 public:
  virtual ~ITabletHooks() = default;

  // A line for the Wintab trace feed.
  virtual void SendTrace(std::string_view text) {}

  // After every (re)opening of a tablet's connection, on its read worker.
  virtual void InitAfterConnect(ZTabletObj& tablet) {}
  // One decoded pen sample, on the tablet's read worker.
  virtual void HandlePenData(ZTabletObj& tablet, ZPenPacket& sample) {}
  virtual void OnPenIdChanged(ZTabletObj& tablet, int penId) {}
  virtual void DoKeyFunc(ZTabletObj& tablet, const settings::ZKeyFunc& func, int kind, bool penFunc) {}
  virtual void DoPenKeyDown(ZTabletObj& tablet, int penId, int button) {}
  virtual bool HasPenKeyFunc(ZTabletObj& tablet, int penId, int penKeyIndex, settings::ZKeyFunc& out) {
    return false;
  }
  // The key-side decoding of one tablet; null leaves those reports without effect.
  virtual std::unique_ptr<IKeyReportHandler> CreateKeyReportHandler(ZTabletObj& tablet);
  // The screen mapping of one tablet; null leaves the tablet unmapped.
  virtual std::unique_ptr<ZTabletMapping> CreateMapping(const ZMappingDevice& device);
  // While a tablet is destroyed, its workers already stopped: release what
  // the key functions still hold for it.
  virtual void OnTabletStopping(ZTabletObj& tablet) {}

  virtual void RecordDevConnect(const std::string& modelCode) {}
  virtual void RecordDevDisconnect(const std::string& modelCode) {}
};

struct ZInputContext {
  platform::IDeviceServices& devices;
  const settings::ZTabletDesc& desc;
  ITabletHooks& hooks;
  std::filesystem::path programDir;  // where WintabMapMode.ini lives
  // Set by the settings application's command 1; until then reports are dropped.
  std::atomic<bool> keyCfgReceived{false};
  // The process's mailbox object: notices and captured points to the
  // settings application. None: they are dropped.
  foundation::ZLocalMail* mail = nullptr;
};

}  // namespace penhost::input
