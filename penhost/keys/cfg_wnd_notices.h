#pragma once
// ZCfgWndNotices: one tablet's notices, each a JSON {"cmd", "param"} posted as
// "PostCmdToCfgWnd", which the user object mails to the settings application.
// Also keeps the dial-group switching that notice 263 toggles.
//
// m_Lock guards the switching state only; nothing is posted under it.

#include <json/value.h>

#include <functional>
#include <mutex>
#include <string>

#include "foundation/cmd_msg.h"
#include "penhost/keys/key_notices.h"

namespace penhost::keys {

inline constexpr const char* kPostCmdToCfgWnd = foundation::kCmdPostCmdToCfgWnd;
inline constexpr int kNoDial = -1;

// {"cmd": cmd, "param": param}; a null param leaves "param" out.
Json::Value MakeNotice(int cmd, const Json::Value& param);
// Posts a notice for the settings application.
void PostCfgWndNotice(int cmd, const Json::Value& param);

class ZCfgWndNotices final : public IKeyNotices {
 public:
  using CurAppFn = std::function<std::string()>;
  using PostFn = std::function<void(int cmd, const Json::Value& param)>;
  // `devKey` is the device key every notice sends as "UUID"; `post` hands a
  // notice on (PostCfgWndNotice when none).
  ZCfgWndNotices(std::string devKey, CurAppFn curAppPath, PostFn post = {});

  void PostMKeyShow(int dial) override;
  void PostShowEKeysValue(const std::string& appPath) override;
  void PostShowCfgWnd() override;
  void PostHKeyIndex(const std::string& appPath, int index) override;
  void PostKeyGroupNum(const std::string& appPath, int num) override;
  void PostVKeyBoardNum(const std::string& appPath, int num) override;
  void PostHKeyNum(int num) override;
  void PostPreciseV(int value) override;
  void PostShowState(const std::string& appPath, bool on) override;

  // Command 39: switching off (dial -1).
  void StopDialGroupSwitch();
  // The dial whose groups are being switched; false when switching is off.
  bool DialGroupSwitch(int& dial) const;

 private:
  Json::Value Param(const std::string* appPath) const;
  void Post(int cmd, const Json::Value& param) const;

  const std::string m_DevKey;
  const CurAppFn m_CurAppPath;
  const PostFn m_Post;
  mutable std::mutex m_Lock;
  bool m_bSwitching = false;
  int m_nSwitchDial = 0;
};

}  // namespace penhost::keys
