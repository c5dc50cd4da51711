#pragma once
// ZKeyFuncContext: the services the key and dial functions borrow from the
// composition root for their whole life.

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class IDisplays;
class IInputInjector;
}  // namespace platform
namespace penhost::output {
class ZKeyBoardObj;
}
namespace penhost::settings {
class ZDialSettings;
class ZEKeyCfg;
class ZPenSettings;
class ZTabletDesc;
class ZUsageRecords;
}  // namespace penhost::settings

namespace penhost::keys {

class IKeyShell;
class IKeyTablet;

struct ZKeyFuncContext {
  output::ZKeyBoardObj& keyboard;
  platform::IInputInjector& injector;  // mouse and media inputs
  IKeyShell& shell;
  settings::ZEKeyCfg& cfg;
  const settings::ZTabletDesc& desc;
  const settings::ZPenSettings& pen;
  settings::ZDialSettings& dials;
  platform::IDisplays& displays;  // the monitor count of the screen-switch key
  settings::ZUsageRecords* usage = nullptr;  // null: uses are not counted
  // The neutral report of the virtual digitizer after a tool change of
  // `tablet` (whose pressure range picks the report id); none: nothing.
  std::function<void(IKeyTablet& tablet)> sendNeutralPenReport;
  // The language name plug-ins are started with; none: the application configuration's.
  std::function<std::string()> langName;
  // One log line; none: the process's log file.
  std::function<void(std::string_view)> log;
};

}  // namespace penhost::keys
