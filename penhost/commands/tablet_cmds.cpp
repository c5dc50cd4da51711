// The handlers of the commands that act on one tablet (or on each).

#include "penhost/commands/driver_cmds.h"

#include "foundation/json_helpers.h"
#include "foundation/log_file.h"
#include "penhost/commands/cmd_seams.h"
#include "protocol/driver_link.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/dev_options.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/input/user.h"
#include "penhost/settings/key_func.h"

namespace penhost::commands {

using namespace protocol;

namespace json = foundation::json;

namespace {

// Commands 24-29: the function option and its value.
struct FuncOption {
  int type;
  int value;
};

FuncOption OptionOf(int cmd) {
  switch (cmd) {
    case kCmdMultimediaOff:
      return {input::kFuncOptionMultimedia, 0};
    case kCmdMultimediaOn:
      return {input::kFuncOptionMultimedia, 1};
    case kCmdWindowsWheelOn:
      return {input::kFuncOptionWindowsWheel, 1};
    case kCmdWindowsWheelOff:
      return {input::kFuncOptionWindowsWheel, 0};
    case kCmdTouchMonitorOn:
      return {input::kFuncOptionTouchMonitor, 1};
    default:
      return {input::kFuncOptionTouchMonitor, 0};
  }
}

// Commands 36-38: sets the device value of `cmd` when `param` has it.
void SetDeviceValue(int cmd, const Json::Value& param, input::ZDevConn& conn) {
  const char* key = cmd == kCmdSetBrightness ? kKeyBrightness
                    : cmd == kCmdSetDormantTime ? kKeyDormantTime
                                                : kKeyRotateDegree;
  if (!param.isMember(key)) return;
  const int value = json::AsInt(param[key]);
  if (cmd == kCmdSetBrightness) conn.SetBrightness(value);
  if (cmd == kCmdSetDormantTime) conn.SetDormantTime(value);
  if (cmd == kCmdSetRotateDegree) conn.SetRotateDegree(value);
}

std::string ParamUUID(const Json::Value& request) { return json::GetString(RequestParam(request), kKeyUUID); }
std::string TopUUID(const Json::Value& request) { return json::GetString(request, kKeyUUID); }

}  // namespace

void ZDriverCmds::OnStartPointCapture(int, const Json::Value& request) {
  const std::string sender = json::GetString(request, kKeySender);
  m_Deps.user.WithTablet(ParamUUID(request), [&sender](input::ZTabletObj& t) { t.SetPointTarget(sender); });
}

void ZDriverCmds::OnStopPointCapture(int, const Json::Value& request) {
  m_Deps.user.WithTablet(ParamUUID(request), [](input::ZTabletObj& t) { t.StopPointCapture(); });
}

void ZDriverCmds::OnGetPowerRate(int, const Json::Value& request) {
  const std::string key = ParamUUID(request);
  int level = kPowerRateNoConnection;
  const bool found = m_Deps.user.WithTablet(key, [&level](input::ZTabletObj& t) {
    if (t.IsConnReady()) level = t.DevConn().GetBatteryLevel();
  });
  if (!found) return;
  Json::Value param(Json::objectValue);
  param[kKeyUUID] = key;
  param[kKeyPowerRate] = level;
  Reply(request, kReplyPowerRate, param);
}

void ZDriverCmds::OnGetIndex(int, const Json::Value& request) {
  const std::string key = ParamUUID(request);
  int index = input::kIndexUnknown;
  const bool found = m_Deps.user.WithTablet(key, [&index](input::ZTabletObj& t) {
    if (t.IsConnReady()) index = t.DevConn().GetIndexValue();
  });
  if (!found) return;
  Json::Value param(Json::objectValue);
  param[kKeyUUID] = key;
  param[kKeyIndex] = index;
  Reply(request, kReplyIndex, param);
}

void ZDriverCmds::OnOptionMsg(int cmd, const Json::Value& request) {
  const Json::Value& param = RequestParam(request);
  const std::string key = json::GetString(param, kKeyUUID);
  const bool found = m_Deps.user.WithTablet(key, [cmd, &param](input::ZTabletObj& t) {
    if (cmd >= kCmdMultimediaOff && cmd <= kCmdTouchMonitorOff) {
      const FuncOption option = OptionOf(cmd);
      t.EnableFuncOption(option.type, option.value);
    } else if (t.IsConnReady()) {
      SetDeviceValue(cmd, param, t.DevConn());
    }
  });
  if (!found) {
    foundation::LogFile().WriteLog("OnOptionMsg:DevMsg=" + std::to_string(cmd) + "       " + key + " not find");
  }
}

void ZDriverCmds::OnDoEKeyCfg(int, const Json::Value& request) {
  const std::string key = TopUUID(request);
  const bool found = m_Deps.user.WithTablet(key, [this, &request](input::ZTabletObj& t) {
    settings::ZKeyFunc func;
    if (settings::ParseKeyFunc(RequestParam(request), func)) m_Deps.seams.DoEKeyCfgFunc(t, func);
  });
  if (!found) foundation::LogFile().WriteLog("OnDoEKeyCfg-----UUID" + key + " not find");
}

void ZDriverCmds::OnSetAppScreenMap(int, const Json::Value& request) {
  const Json::Value& param = RequestParam(request);
  const bool enabled = param.isMember(kKeyMapLeft) && param.isMember(kKeyMapRight) && param.isMember(kKeyMapTop) &&
                       param.isMember(kKeyMapBottom) && param.isMember(kKeyScreenName);
  float left = 0, right = 1, top = 0, bottom = 1;
  std::string screen;
  if (enabled) {
    left = static_cast<float>(json::GetDouble(param, kKeyMapLeft));
    right = static_cast<float>(json::GetDouble(param, kKeyMapRight));
    top = static_cast<float>(json::GetDouble(param, kKeyMapTop));
    bottom = static_cast<float>(json::GetDouble(param, kKeyMapBottom));
    screen = json::GetString(param, kKeyScreenName);
  }
  m_Deps.user.WithTablet(TopUUID(request), [&](input::ZTabletObj& t) {
    if (t.Mapping()) t.Mapping()->SetAppScreenMap(enabled, left, right, top, bottom, screen);
  });
}

void ZDriverCmds::OnSetPenID(int, const Json::Value& request) {
  const int penId = json::GetInt(RequestParam(request), kKeyPenID);
  m_Deps.user.WithTablet(TopUUID(request), [penId](input::ZTabletObj& t) { t.SetPenId(penId); });
}

void ZDriverCmds::OnStopDialGroupSwitch(int, const Json::Value&) {
  m_Deps.user.ForEachTablet(
      [this](const std::string&, input::ZTabletObj& t) { m_Deps.seams.StopDialGroupSwitch(t); });
}

void ZDriverCmds::OnSetCurAppPath(int, const Json::Value& request) {
  std::string path = json::GetString(RequestParam(request), kKeyCurAppPath);
  m_Deps.user.WithTablet(TopUUID(request), [&path](input::ZTabletObj& t) { t.CurApp().SetCurAppPath(path); });
}

void ZDriverCmds::OnShowKeyGroupName(int, const Json::Value& request) {
  const Json::Value& param = RequestParam(request);
  m_Deps.user.WithTablet(TopUUID(request), [&param](input::ZTabletObj& t) { t.PostKeyGroupShow(param); });
}

}  // namespace penhost::commands
