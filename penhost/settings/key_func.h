#pragma once
// ZKeyFunc: the function the user assigned to one key or button, as stored in
// the key-function records of EKeySetting.dt and TabletCfg.dt: the record
// Penpanel writes. Penhost ignores "CustomName"; key codes are pressed by
// their low eight bits (KeyCodeBytes).

#include "foundation/key_func_rec.h"

#include <cstdint>

namespace penhost::settings {

inline constexpr int32_t kDefaultShowFunc = foundation::kShowFuncFresh;

using ZKeyFunc = foundation::ZKeyFuncRec;
using foundation::KeyCodeBytes;
// Missing or wrongly typed members read as 0 or empty (so ShowFunc becomes 0). Always true.
using foundation::ParseKeyFunc;

}  // namespace penhost::settings
