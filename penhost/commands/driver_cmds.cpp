#include "penhost/commands/driver_cmds.h"

#include <array>

#include "foundation/app_cfg.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/log_file.h"
#include "foundation/text_convert.h"
#include "penhost/commands/cmd_seams.h"
#include "protocol/driver_link.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_info.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/input/user.h"
#include "penhost/settings/ekey_cfg.h"

namespace penhost::commands {

using namespace protocol;

namespace json = foundation::json;

namespace {

constexpr int kLastCmd = kCmdGetVimulti;

}  // namespace

const Json::Value& RequestParam(const Json::Value& request) {
  const Json::Value& param = json::Member(request, kKeyParam);
  static const Json::Value kNone;
  return param.isObject() ? param : kNone;
}

ZDriverCmds::Handler ZDriverCmds::FindHandler(int cmd) {
  static const std::array<Handler, kLastCmd + 1> kHandlers = [] {
    std::array<Handler, kLastCmd + 1> table{};
    table[kCmdShowPenData] = &ZDriverCmds::OnShowPenData;
    table[kCmdSetEKeyCfgFile] = &ZDriverCmds::OnSetEKeyCfgFile;
    table[kCmdGetDevList] = &ZDriverCmds::OnGetDevList;
    table[kCmdGetTabletInfo] = &ZDriverCmds::OnGetTabletInfo;
    table[kCmdSetDevEKeyCfg] = &ZDriverCmds::OnSetDevEKeyCfg;
    table[kCmdStartPointCapture] = &ZDriverCmds::OnStartPointCapture;
    table[kCmdStopPointCapture] = &ZDriverCmds::OnStopPointCapture;
    table[kCmdGetPowerRate] = &ZDriverCmds::OnGetPowerRate;
    for (int option = kCmdMultimediaOff; option <= kCmdTouchMonitorOff; ++option) {
      table[option] = &ZDriverCmds::OnOptionMsg;
    }
    table[kCmdInjectOn] = &ZDriverCmds::OnSetInject;
    table[kCmdInjectOff] = &ZDriverCmds::OnSetInject;
    table[kCmdDoEKeyCfg] = &ZDriverCmds::OnDoEKeyCfg;
    table[kCmdSetAppScreenMap] = &ZDriverCmds::OnSetAppScreenMap;
    table[kCmdSetPenID] = &ZDriverCmds::OnSetPenID;
    table[kCmdGetIndex] = &ZDriverCmds::OnGetIndex;
    table[kCmdSetBrightness] = &ZDriverCmds::OnOptionMsg;
    table[kCmdSetDormantTime] = &ZDriverCmds::OnOptionMsg;
    table[kCmdSetRotateDegree] = &ZDriverCmds::OnOptionMsg;
    table[kCmdStopDialGroupSwitch] = &ZDriverCmds::OnStopDialGroupSwitch;
    table[kCmdSetCurAppPath] = &ZDriverCmds::OnSetCurAppPath;
    table[kCmdShowKeyGroupName] = &ZDriverCmds::OnShowKeyGroupName;
    table[kCmdGetVimulti] = &ZDriverCmds::OnGetVimulti;
    return table;
  }();
  if (cmd < 0 || cmd > kLastCmd) return nullptr;
  return kHandlers[static_cast<size_t>(cmd)];
}

bool ZDriverCmds::RunDriverCmd(int cmd, const Json::Value& request) {
  const Handler handler = FindHandler(cmd);
  if (!handler) return false;
  (this->*handler)(cmd, request);
  return true;
}

void ZDriverCmds::Reply(const Json::Value& request, int reply, const Json::Value& param, bool trace) {
  Json::Value mail(Json::objectValue);
  mail[kKeyCmd] = reply;
  if (!param.isNull()) mail[kKeyParam] = param;
  const std::string sender = json::GetString(request, kKeySender);
  // No name, no mailbox: the reply could only be dropped by the sender.
  if (!sender.empty()) m_Deps.mail.PostJsonMail(sender, mail);
  if (trace) m_Deps.seams.SendTrace("Driver respond:" + json::ToStyled(mail));
}

void ZDriverCmds::OnShowPenData(int, const Json::Value& request) {
  const std::string msg = json::GetString(request, kKeyMsg);
  if (msg == kMsgShowPenData) m_Deps.user.SetShowPenData(true);
  if (msg == kMsgClosePenData) m_Deps.user.SetShowPenData(false);
}

void ZDriverCmds::ApplyCfgValues(const Json::Value& param) {
  m_Deps.appCfg.SetValues(param);
  if (param.isMember(kKeyUIWnd)) {
    m_Deps.user.SetCfgWnd(static_cast<platform::WindowHandle>(json::AsInt64(param[kKeyUIWnd])));
  }
}

void ZDriverCmds::OnSetEKeyCfgFile(int, const Json::Value& request) {
  const Json::Value& param = RequestParam(request);
  ApplyCfgValues(param);
  const std::string path = json::GetString(param, kKeyEKeyCfgFilePath);
  m_Deps.ekeyCfg.SetStoredPath(path);
  m_Deps.ekeyCfg.LoadEKeyCfg(path);
  m_Deps.input.keyCfgReceived.store(true);
}

void ZDriverCmds::OnSetDevEKeyCfg(int, const Json::Value& request) {
  const Json::Value& param = RequestParam(request);
  ApplyCfgValues(param);
  const std::string path = json::GetString(param, kKeyEKeyCfgFilePath);
  // The write-backs of the device's own changes go to the stored path: it
  // follows the file loaded now, or another file's document would be
  // written over it.
  m_Deps.ekeyCfg.SetStoredPath(path);
  m_Deps.ekeyCfg.LoadEKeyCfg(path);
  m_Deps.user.WithTablet(json::GetString(param, kKeyUUID),
                         [](input::ZTabletObj& tablet) { tablet.RequestApplyDevCfg(); });
}

void ZDriverCmds::OnGetDevList(int, const Json::Value& request) {
  m_Deps.user.SetReplyMailName(json::GetString(request, kKeySender));
  const std::string wanted = json::GetString(RequestParam(request), kKeyBrand);
  const std::string brand = m_Deps.appCfg.GetBrandName();
  if (!foundation::EqualsNoCaseAscii(foundation::TrimBlanks(wanted), foundation::TrimBlanks(brand))) {
    foundation::LogFile().WriteLog("Error Brand:Drvier=" + brand + "    " + wanted);
    return;
  }
  Json::Value param;  // stays null without tablets: the reply has no "param"
  m_Deps.user.ForEachTablet([&param](const std::string& key, input::ZTabletObj& tablet) {
    Json::Value dev(Json::objectValue);
    dev[kKeyUUID] = key;
    dev[kKeyDevType] = tablet.GetUUID();
    param[kKeyDevs].append(dev);
  });
  Reply(request, kReplyDevList, param, true);
}

void ZDriverCmds::OnGetTabletInfo(int, const Json::Value& request) {
  const std::string key = json::GetString(RequestParam(request), kKeyUUID);
  input::ZTabletInfo info;
  m_Deps.user.GetTabletInfo(key, info);
  Json::Value param = m_Deps.user.TabletInfoToJson(info);
  param[kKeyUUID] = key;
  Reply(request, kReplyTabletInfo, param, true);
}

void ZDriverCmds::OnSetInject(int cmd, const Json::Value&) { m_Deps.appCfg.SetInjectEnabled(cmd == kCmdInjectOn); }

void ZDriverCmds::OnGetVimulti(int, const Json::Value& request) {
  Json::Value param(Json::objectValue);
  param[kKeyVimulti] = m_Deps.seams.IsVimultiConnected() ? 1 : 0;
  Reply(request, kReplyVimulti, param);
}

}  // namespace penhost::commands
