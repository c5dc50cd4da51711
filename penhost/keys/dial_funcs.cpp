#include "penhost/keys/dial_funcs.h"

#include <string>

#include "penhost/keys/app_dial_funcs.h"
#include "penhost/keys/key_actions.h"
#include "penhost/keys/key_func_bits.h"
#include "penhost/keys/key_func_context.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/output/key_board_obj.h"
#include "penhost/output/key_names.h"
#include "penhost/settings/dev_cfg_info.h"
#include "penhost/settings/dial_settings.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/tablet_desc.h"

namespace penhost::keys {
namespace {

constexpr int kTouchRingDial = 0;
// Media functions of class 4.
constexpr int kDialMediaTrack = 0;
constexpr int kDialMediaVolume = 1;
constexpr int kDialMediaArrows = 2;
constexpr int kTouchRingSteps = 1;

struct PresetKeys {
  uint16_t mask;
  const char* cw;   // direction 0
  const char* ccw;  // direction 1
};
constexpr PresetKeys kPresetKeys[] = {
    {output::kModCtrl, "=", "-"},   // zoom
    {output::kModAlt, "F13", "F14"},  // rotate
    {0, "]", "["},                  // brush size
};

int Wheel(int direction) { return direction == 0 ? kMouseWheelUp : kMouseWheelDown; }

}  // namespace

ZDialFuncs::ZDialFuncs(ZKeyFuncContext& ctx, ZKeyActions& actions, ZAppDialFuncs& apps)
    : m_Ctx(ctx), m_Actions(actions), m_Apps(apps) {}

void ZDialFuncs::DoMKeyFunc(const settings::ZMKeyState& dial, int direction, int steps) {
  if (dial.Reverse) direction = direction == 0 ? 1 : 0;
  const settings::ZMuxKeyGroup* group = dial.FindFuncGroup(dial.CurGroupIndex);
  if (!group) return;
  switch (group->CurMuxFuncClass) {
    case settings::kMuxClassDefault:
      DoMKeyPresetFunc(group->DefaultFuncIndex, direction);
      return;
    case settings::kMuxClassCustom: {
      const settings::ZMuxKeyList& keys = direction == 0 ? group->KeyR : group->KeyL;
      m_Actions.DoCombKeys(static_cast<uint16_t>(keys.ModifyKey), keys.Keys, kKindClick);
      return;
    }
    case settings::kMuxClassMouse:
      DoMKeyModScroll(group->ModifyKeyForMouse, direction);
      return;
    case settings::kMuxClassMultimedia:
      DoMKeyMediaFunc(group->MultimediaFuncIndex, direction);
      return;
    case settings::kMuxClassApp: {
      const settings::ZMuxAppFuncClass* app = group->FindAppClass(group->AppName);
      if (!app || app->CurFuncIndex < 0 || static_cast<size_t>(app->CurFuncIndex) >= app->QuickFuncs.size()) {
        return;
      }
      m_Apps.DoAppDialFunc(app->AppName, app->QuickFuncs[static_cast<size_t>(app->CurFuncIndex)], direction,
                           steps);
      return;
    }
    default:
      return;
  }
}

void ZDialFuncs::DoMKeyPresetFunc(int index, int direction) {
  if (index == kPresetScroll) {
    m_Actions.DoMouseKeyFunc(Wheel(direction), 0, kKindPress);
    return;
  }
  if (index < kPresetZoom || index > kPresetBrushSize) return;
  const PresetKeys& p = kPresetKeys[index];
  m_Actions.PressKeyCombo(output::FindKeyByName(direction == 0 ? p.cw : p.ccw).code, p.mask, kKindClick);
}

void ZDialFuncs::DoMKeyModScroll(uint16_t mask, int direction) {
  m_Ctx.keyboard.SendKeys(mask, {kNoKey}, true);
  m_Actions.DoMouseKeyFunc(Wheel(direction), 0, kKindPress);
  m_Ctx.keyboard.HoldKeys(mask, {kNoKey});
}

void ZDialFuncs::DoMKeyMediaFunc(int index, int direction) {
  switch (index) {
    case kDialMediaTrack:
      m_Actions.DoMediaKey(direction == 0 ? kMediaPrevTrack : kMediaNextTrack);
      return;
    case kDialMediaVolume:
      m_Actions.DoMediaKey(direction == 0 ? kMediaVolumeUp : kMediaVolumeDown);
      return;
    case kDialMediaArrows:
      m_Actions.PressKeyCombo(direction == 0 ? kVkLeft : kVkRight, 0, kKindClick);
      return;
    default:
      return;
  }
}

void ZDialFuncs::DoTouchRingFunc(IKeyTablet& tablet, int direction) {
  const std::string model = tablet.ModelCode();
  if (!m_Ctx.cfg.IsTabFuncOptOn(model, settings::kKindHKey)) return;
  settings::ZDevCfgInfo info;
  if (!m_Ctx.desc.GetDevCfgInfo(model, info) || info.MKeys.empty()) return;
  if (!m_Ctx.cfg.IsTabFuncOptOn(model, settings::kKindMKey)) return;
  settings::ZMKeyState dial;
  if (!m_Ctx.dials.GetMKeyState(model, tablet.CurAppPath(), kTouchRingDial, dial)) return;
  DoMKeyFunc(dial, direction, kTouchRingSteps);
}

}  // namespace penhost::keys
