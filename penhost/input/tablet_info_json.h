#pragma once
// The tablet-info JSON the settings application receives for a device (in
// "DevConnected" and reply 258): the device's identification record joined
// with its model's capability record. The capability part is built once per
// model code and firmware date and kept for the life of the process.

#include <json/value.h>

#include <map>
#include <mutex>
#include <string>

#include "penhost/input/tablet_info.h"

namespace penhost::settings {
class ZTabletDesc;
}

namespace penhost::input {

class ZTabletInfoJson {
 public:
  explicit ZTabletInfoJson(const settings::ZTabletDesc& desc) : m_Desc(desc) {}

  // "UUID" holds the model code; senders replace it with the device key.
  Json::Value TabletInfoToJson(const ZTabletInfo& info);

 private:
  const settings::ZTabletDesc& m_Desc;
  std::mutex m_Lock;  // guards m_Cache
  std::map<std::string, Json::Value> m_Cache;
};

}  // namespace penhost::input
