#pragma once
// IKeyNotices: the notices a tablet sends the settings application when its
// key functions ask for a panel, a key group, the virtual keyboard, precise
// mode or a dial's groups. "given" paths are the caller's application path.

#include <string>

#include "protocol/driver_link.h"

namespace penhost::keys {

// Notice numbers.
using protocol::kNoticeDevScreenChanged;
using protocol::kNoticeMKeyShow;
using protocol::kNoticeShowEKeysValue;
using protocol::kNoticeShowCfgWnd;
using protocol::kNoticeHKeyIndex;
using protocol::kNoticeKeyGroupNum;
using protocol::kNoticeVKeyBoardNum;
using protocol::kNoticeHKeyNum;
using protocol::kNoticePreciseV;
using protocol::kNoticeShowStateOff;
using protocol::kNoticeShowStateOn;

class IKeyNotices {
 public:
  virtual ~IKeyNotices() = default;
  // Toggles the group display of dial `dial` (263 with "show" 1 or 0).
  virtual void PostMKeyShow(int dial) = 0;
  virtual void PostShowEKeysValue(const std::string& appPath) = 0;      // 264
  virtual void PostShowCfgWnd() = 0;                                     // 265
  virtual void PostHKeyIndex(const std::string& appPath, int index) = 0;  // 266
  virtual void PostKeyGroupNum(const std::string& appPath, int num) = 0;  // 269
  virtual void PostVKeyBoardNum(const std::string& appPath, int num) = 0;  // 270
  virtual void PostHKeyNum(int num) = 0;                                   // 271, current application
  virtual void PostPreciseV(int value) = 0;                                // 272
  virtual void PostShowState(const std::string& appPath, bool on) = 0;    // 276 on, 275 off
};

}  // namespace penhost::keys
