#include "penhost/keys/cfg_wnd_notices.h"

#include "foundation/cmd_msg.h"

namespace penhost::keys {

Json::Value MakeNotice(int cmd, const Json::Value& param) {
  Json::Value notice(Json::objectValue);
  notice["cmd"] = cmd;
  if (!param.isNull()) notice["param"] = param;
  return notice;
}

void PostCfgWndNotice(int cmd, const Json::Value& param) {
  foundation::PostCmdMsg(kPostCmdToCfgWnd, MakeNotice(cmd, param));
}

ZCfgWndNotices::ZCfgWndNotices(std::string devKey, CurAppFn curAppPath, PostFn post)
    : m_DevKey(std::move(devKey)), m_CurAppPath(std::move(curAppPath)), m_Post(std::move(post)) {}

Json::Value ZCfgWndNotices::Param(const std::string* appPath) const {
  Json::Value param(Json::objectValue);
  param["UUID"] = m_DevKey;
  if (appPath) param["appPath"] = *appPath;
  return param;
}

void ZCfgWndNotices::Post(int cmd, const Json::Value& param) const {
  if (m_Post) {
    m_Post(cmd, param);
  } else {
    PostCfgWndNotice(cmd, param);
  }
}

void ZCfgWndNotices::PostMKeyShow(int dial) {
  bool show = true;
  {
    std::lock_guard lock(m_Lock);
    if (m_bSwitching && m_nSwitchDial == dial) {
      show = false;
      m_bSwitching = false;
      m_nSwitchDial = kNoDial;
    } else {
      m_bSwitching = true;
      m_nSwitchDial = dial;
    }
  }
  std::string app = m_CurAppPath ? m_CurAppPath() : std::string();
  Json::Value param = Param(&app);
  param["mkeyNum"] = dial;
  param["show"] = show ? 1 : 0;
  Post(kNoticeMKeyShow, param);
}

void ZCfgWndNotices::StopDialGroupSwitch() {
  std::lock_guard lock(m_Lock);
  m_bSwitching = false;
  m_nSwitchDial = kNoDial;
}

bool ZCfgWndNotices::DialGroupSwitch(int& dial) const {
  std::lock_guard lock(m_Lock);
  dial = m_nSwitchDial;
  return m_bSwitching;
}

void ZCfgWndNotices::PostShowEKeysValue(const std::string& appPath) {
  Post(kNoticeShowEKeysValue, Param(&appPath));
}

void ZCfgWndNotices::PostShowCfgWnd() { Post(kNoticeShowCfgWnd, Json::Value()); }

void ZCfgWndNotices::PostHKeyIndex(const std::string& appPath, int index) {
  Json::Value param = Param(&appPath);
  param["HKeyIndex"] = index;
  Post(kNoticeHKeyIndex, param);
}

void ZCfgWndNotices::PostKeyGroupNum(const std::string& appPath, int num) {
  Json::Value param = Param(&appPath);
  param["KeyGroupNum"] = num;
  Post(kNoticeKeyGroupNum, param);
}

void ZCfgWndNotices::PostVKeyBoardNum(const std::string& appPath, int num) {
  Json::Value param = Param(&appPath);
  param["VKeyBoardNum"] = num;
  Post(kNoticeVKeyBoardNum, param);
}

void ZCfgWndNotices::PostHKeyNum(int num) {
  std::string app = m_CurAppPath ? m_CurAppPath() : std::string();
  Json::Value param = Param(&app);
  param["HKeyNum"] = num;
  Post(kNoticeHKeyNum, param);
}

void ZCfgWndNotices::PostPreciseV(int value) {
  Json::Value param = Param(nullptr);
  param["PreciseV"] = value;
  Post(kNoticePreciseV, param);
}

void ZCfgWndNotices::PostShowState(const std::string& appPath, bool on) {
  Post(on ? kNoticeShowStateOn : kNoticeShowStateOff, Param(&appPath));
}

}  // namespace penhost::keys
