#pragma once
// ZDriverCmds: the handlers of the settings application's commands 0-42 and
// their replies, run one at a time on the mailbox reader worker (commands 5,
// 21 and 22 are the dispatcher's own). Handlers that use a tablet look it up
// and use it under the user object's tablet-map lock; replies are queued on
// the mailbox sender after the lock is left, so a missing or full reply
// mailbox never holds up the reader.

#include <json/value.h>

#include <string>

namespace foundation {
class ZAppCfg;
class ZLocalMail;
}  // namespace foundation
namespace penhost::input {
class ZTabletObj;
class ZUser;
struct ZInputContext;
}  // namespace penhost::input
namespace penhost::settings {
class ZEKeyCfg;
}

namespace penhost::commands {

class ICmdSeams;

struct ZDriverCmdDeps {
  input::ZUser& user;
  input::ZInputContext& input;  // the key-configuration-received flag
  settings::ZEKeyCfg& ekeyCfg;
  foundation::ZLocalMail& mail;
  foundation::ZAppCfg& appCfg;
  ICmdSeams& seams;
};

class ZDriverCmds {
 public:
  explicit ZDriverCmds(const ZDriverCmdDeps& deps) : m_Deps(deps) {}

  // Runs the handler of `cmd` with the whole request; false when the number has none.
  bool RunDriverCmd(int cmd, const Json::Value& request);

 private:
  using Handler = void (ZDriverCmds::*)(int cmd, const Json::Value& request);
  static Handler FindHandler(int cmd);

  // Settings and the process (driver_cmds.cpp).
  void OnShowPenData(int cmd, const Json::Value& request);
  void OnSetEKeyCfgFile(int cmd, const Json::Value& request);
  void OnGetDevList(int cmd, const Json::Value& request);
  void OnGetTabletInfo(int cmd, const Json::Value& request);
  void OnSetDevEKeyCfg(int cmd, const Json::Value& request);
  void OnSetInject(int cmd, const Json::Value& request);
  void OnGetVimulti(int cmd, const Json::Value& request);
  // One tablet each (tablet_cmds.cpp).
  void OnStartPointCapture(int cmd, const Json::Value& request);
  void OnStopPointCapture(int cmd, const Json::Value& request);
  void OnGetPowerRate(int cmd, const Json::Value& request);
  void OnOptionMsg(int cmd, const Json::Value& request);
  void OnDoEKeyCfg(int cmd, const Json::Value& request);
  void OnSetAppScreenMap(int cmd, const Json::Value& request);
  void OnSetPenID(int cmd, const Json::Value& request);
  void OnGetIndex(int cmd, const Json::Value& request);
  void OnStopDialGroupSwitch(int cmd, const Json::Value& request);
  void OnSetCurAppPath(int cmd, const Json::Value& request);
  void OnShowKeyGroupName(int cmd, const Json::Value& request);

  // Commands 1 and 4: the configuration values and the settings window.
  void ApplyCfgValues(const Json::Value& param);
  // Mails {"cmd": reply, "param": param} to the request's sender; a null
  // param is left out. With `trace`, also "Driver respond:" to the monitor.
  void Reply(const Json::Value& request, int reply, const Json::Value& param, bool trace = false);

  ZDriverCmdDeps m_Deps;
};

// The object {"param"} of a request (null when absent or not an object).
const Json::Value& RequestParam(const Json::Value& request);

}  // namespace penhost::commands
