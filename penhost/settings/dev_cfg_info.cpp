#include "penhost/settings/dev_cfg_info.h"

#include "foundation/json_helpers.h"
#include "penhost/settings/key_func.h"

#include <string>

namespace penhost::settings {

namespace fj = foundation::json;

bool ZDevCfgInfo::FindMultimediaKey(int keyCode, ZKeyFunc& out) const {
  if (!Multimedia.isObject()) return false;
  int count = fj::GetInt(Multimedia, "KeyCount");
  for (int i = 0; i < count; ++i) {
    const Json::Value& key = fj::Member(Multimedia, ("Key" + std::to_string(i)).c_str());
    if (!key.isObject()) continue;
    const Json::Value& code = fj::Member(key, "KeyCode");
    if (!code.isNumeric() || fj::AsInt64(code) != keyCode) continue;
    return ParseKeyFunc(fj::Member(key, "EKInfo"), out);
  }
  return false;
}

}  // namespace penhost::settings
