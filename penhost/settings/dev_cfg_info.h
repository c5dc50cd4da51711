#pragma once
// ZDevCfgInfo: what one model has (keys, dials, display, battery, Bluetooth,
// product names): the shared TabletCfg.dt record and Penhost's look-up of a
// multimedia key's function in it.

#include "foundation/tablet_desc_file.h"
#include "penhost/settings/key_func.h"

namespace penhost::settings {

using ZMKeyConfig = foundation::ZMKeyConfigRec;

struct ZDevCfgInfo : foundation::ZTabletCfgRec {
  // The function of the multimedia key that reports `keyCode`.
  bool FindMultimediaKey(int keyCode, ZKeyFunc& out) const;
};

// Fills `out` from a model's member; missing members read as false, 0 or empty.
inline void ParseDevCfgInfo(const Json::Value& member, ZDevCfgInfo& out) { foundation::ReadTabletCfg(member, out); }

}  // namespace penhost::settings
