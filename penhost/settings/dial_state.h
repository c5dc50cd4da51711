#pragma once
// ZMKeyState: one dial or touch ring as configured by the user, with its
// function groups: the dial record shared with Penpanel, read with the stored
// quick functions of each application class (the functions a turn runs).

#include "foundation/mux_key_rec.h"

namespace penhost::settings {

using foundation::kDefaultMouseModifier;
using foundation::kDefaultSensibility;
using foundation::kMaxDefaultFuncIndex;
using foundation::kMaxMultimediaFuncIndex;
using foundation::kMuxClassApp;
using foundation::kMuxClassCustom;
using foundation::kMuxClassDefault;
using foundation::kMuxClassMouse;
using foundation::kMuxClassMultimedia;
inline constexpr uint32_t kDefaultMKeyType = foundation::kMKeyTypeDial;

using ZMuxKeyList = foundation::ZMuxKeyListRec;
using ZMuxAppFuncClass = foundation::ZMuxAppFuncClassRec;
using ZMuxKeyGroup = foundation::ZMuxKeyGroupRec;
using ZMKeyState = foundation::ZMKeyStateRec;

inline bool ParseMuxKeyGroup(const Json::Value& obj, ZMuxKeyGroup& out) {
  return foundation::ParseMuxKeyGroup(obj, out, foundation::AppClassReading::StoredQuickFuncs);
}
// False for a record that lacks one of its five required members.
inline bool ParseMKeyState(const Json::Value& obj, ZMKeyState& out) {
  return foundation::ParseMKeyState(obj, out, foundation::AppClassReading::StoredQuickFuncs);
}

}  // namespace penhost::settings
