/*
 * Turns a key-function record into actions: the bits of EKFunc choose the steps, and the kind
 * (click, press or release) tells a lasting step whether to begin or end. Keys, text, media and
 * programs go to the shared actions object, panel requests to the tablet's notices, and the eraser
 * choice to the tool map. Pan and pressure hold only change the tablet's working state, which the
 * pen pipeline reads later. A press needs its matching release, or the eraser, pan or pressure
 * hold stays on.
 */
#include "penhost/keys/key_func_exec.h"

#include <algorithm>

#include "penhost/keys/cfg_wnd_notices.h"
#include "penhost/keys/key_actions.h"
#include "penhost/keys/key_func_bits.h"
#include "penhost/keys/key_func_context.h"
#include "penhost/keys/key_notices.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/keys/pen_tool_map.h"
#include "penhost/output/key_board_obj.h"
#include "penhost/settings/dev_cfg_info.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/display/displays.h"
#include "platform/inject/input_events.h"

namespace penhost::keys {

ZKeyFuncExec::ZKeyFuncExec(ZKeyFuncContext& ctx, ZKeyActions& actions, ZPenToolMap& tools)
    : m_Ctx(ctx), m_Actions(actions), m_Tools(tools) {}

void ZKeyFuncExec::DoKeyFunc(IKeyTablet& tablet, const settings::ZKeyFunc& func, int kind, bool isPenKey) {
  // The slot is written for every kind and before the mask test, so even a release that runs
  // nothing replaces the held function.
  tablet.StoreHeldFunc(func, isPenKey);
  const uint32_t f = func.EKFunc;
  const bool release = kind == kKindRelease;
  // A record with none of the mask's bits has nothing to end when its button goes up.
  if (release && (f & kFuncReleaseMask) == 0) return;

  if (f & kFuncCombKeys) m_Actions.DoCombKeys(func.CombKeyMask, settings::KeyCodeBytes(func.Keys), kind);
  if (f & kFuncPasteText) m_Actions.DoPasteText(func.Text, kind);
  if (f & kFuncMouse) m_Actions.DoMouseKeyFunc(func.MouseKeyFun, func.ModifyKeyForMouse, kind);
  if (f & kFuncTool) DoToolFunc(tablet, func.ToolFun, kind);
  if (!release) {
    // One-shot actions: a record that also holds a lasting action must not
    // open, start, toggle or notify a second time when its button goes up.
    const std::string appPath = tablet.CurAppPath();
    IKeyNotices& notices = tablet.Notices();
    // An equality, not a bit test: a record with any further bit set skips this step. The dial
    // panel below is chosen the same way, while DoEKeyCfgFunc tests only the bit.
    if (f == kFuncShow) DoShowFunc(tablet, func.ShowFunc);
    if (f & kFuncMedia) m_Actions.DoMediaKey(func.Multimedia);
    if (f == kFuncMKeyShow) DoMKeyShowFunc(tablet, func.mekIndex);
    if (f & kFuncOpenApp) m_Actions.DoOpenAppPath(func.AppPath);
    if (f & kFuncPlugin) m_Actions.DoPluginCmd(func.PluginAppPath, func.PluginCmd);
    if (f & kFuncPrecise) notices.PostPreciseV(func.PreciseV);
    if (f & kFuncPan) DoPanKeyFunc(tablet, func.ScrollV, kind);
    if (f & kFuncPressureHold) DoPressureHold(tablet, kind);
    if (f & kFuncVKeyBoard) notices.PostVKeyBoardNum(appPath, func.VKeyBoardNum);
    if (f & kFuncKeyGroup) notices.PostKeyGroupNum(appPath, func.KeyGroupNum);
    if (f & kFuncShowStateOn) notices.PostShowState(appPath, true);
    if (f & kFuncShowStateOff) notices.PostShowState(appPath, false);
  } else {
    // These two must see the release as well, since it is what switches their state off again.
    if (f & kFuncPan) DoPanKeyFunc(tablet, func.ScrollV, kind);
    if (f & kFuncPressureHold) DoPressureHold(tablet, kind);
  }
}

// The click kind asks for press and release in one go, as no button will go up later. Bits that
// need a held button (pan, pressure hold) and the remaining notice bits are ignored here.
void ZKeyFuncExec::DoEKeyCfgFunc(IKeyTablet& tablet, const settings::ZKeyFunc& func) {
  const uint32_t f = func.EKFunc;
  if (f & kFuncCombKeys) m_Actions.DoCombKeys(func.CombKeyMask, settings::KeyCodeBytes(func.Keys), kKindClick);
  if (f & kFuncMouse) m_Actions.DoMouseKeyFunc(func.MouseKeyFun, func.ModifyKeyForMouse, kKindClick);
  if (f & kFuncTool) DoToolFunc(tablet, func.ToolFun, kKindClick);
  if (f & kFuncShow) DoShowFunc(tablet, func.ShowFunc);
  if (f & kFuncMedia) m_Actions.DoMediaKey(func.Multimedia);
  if (f & kFuncOpenApp) m_Actions.DoOpenAppPath(func.AppPath);
  if (f & kFuncPlugin) m_Actions.DoPluginCmd(func.PluginAppPath, func.PluginCmd);
  if (f & kFuncPasteText) m_Actions.DoPasteText(func.Text, kKindClick);
}

void ZKeyFuncExec::SendNeutralPenReport(IKeyTablet& tablet) {
  if (m_Ctx.sendNeutralPenReport) m_Ctx.sendNeutralPenReport(tablet);
}

void ZKeyFuncExec::DoToolFunc(IKeyTablet& tablet, int toolFun, int kind) {
  // The other tool functions are complete after the press or click; running them on release too
  // would, for example, toggle the eraser straight back.
  if (kind == kKindRelease && toolFun != kToolEraserWhileHeld) return;
  switch (toolFun) {
    case kToolSwitchScreen: {
      const std::string model = tablet.ModelCode();
      // When the configuration reports no switch, the tablet is not set up again and no notice
      // goes out.
      if (!m_Ctx.cfg.SwitchScreenNum(model, static_cast<int>(m_Ctx.displays.EnumMonitors().size()))) return;
      // The new screen is applied to the tablet before the settings application hears of it.
      tablet.InitAfterConnect();
      Json::Value param(Json::objectValue);
      param["DevName"] = model;
      PostCfgWndNotice(kNoticeDevScreenChanged, param);
      return;
    }
    case kToolToggleEraser:
      m_Tools.ToggleEraserTool(tablet.ModelCode(), tablet.CurAppPath());
      // Sent after the map has changed, so that a callback which looks up the tool finds the new
      // one.
      SendNeutralPenReport(tablet);
      return;
    case kToolEraserWhileHeld:
      // Only a press selects the eraser. A release selects the brush, and so does a click, which
      // has no later release to end the hold.
      m_Tools.SetEraserTool(tablet.ModelCode(), tablet.CurAppPath(), kind == kKindPress);
      SendNeutralPenReport(tablet);
      return;
    case kToolUndo:
      m_Actions.TypeKey(output::kModCtrl, kVkZ);
      return;
    case kToolRedo:
      m_Actions.TypeKey(output::kModCtrl | output::kModShift, kVkZ);
      return;
    case kToolCtrlDelete:
      m_Actions.TypeKey(output::kModCtrl, platform::VK_DELETE);
      return;
    default:
      return;
  }
}

void ZKeyFuncExec::DoShowFunc(IKeyTablet& tablet, int showFunc) {
  if (showFunc == kShowEKeysValue) {
    tablet.Notices().PostShowEKeysValue(tablet.CurAppPath());
  } else if (showFunc == kShowCfgWnd) {
    tablet.Notices().PostShowCfgWnd();
  }
}

void ZKeyFuncExec::DoMKeyShowFunc(IKeyTablet& tablet, int mekIndex) {
  settings::ZDevCfgInfo info;
  if (!m_Ctx.desc.GetDevCfgInfo(tablet.ModelCode(), info)) return;
  // The index must name a dial the model has: with two entries in MKeys, 0 and 1 pass, while -1
  // and 2 are dropped without a notice.
  if (mekIndex < 0 || static_cast<size_t>(mekIndex) >= info.MKeys.size()) return;
  tablet.Notices().PostMKeyShow(mekIndex);
}

void ZKeyFuncExec::DoPanKeyFunc(IKeyTablet& tablet, int scrollV, int kind) {
  // Pan lasts from press to release, so a click leaves both the mode and the speed as they are.
  if (kind != kKindPress && kind != kKindRelease) return;
  ZKeyFuncState& state = tablet.KeyFuncState();
  state.m_bPanMode = kind == kKindPress;
  state.m_nScrollSpeed = std::clamp(scrollV, kMinScrollSpeed, kMaxScrollSpeed);
}

void ZKeyFuncExec::DoPressureHold(IKeyTablet& tablet, int kind) {
  ZKeyFuncState& state = tablet.KeyFuncState();
  // Only the first press captures the pressure. If it was 3000 then, a second press at 5000 keeps
  // 3000; the release sets 0, and a release without a hold changes nothing.
  if (kind == kKindPress && !state.m_bPrecise) {
    state.m_bPrecise = true;
    state.m_nPreciseValue = tablet.LastOutPressure();
  } else if (kind == kKindRelease && state.m_bPrecise) {
    state.m_bPrecise = false;
    state.m_nPreciseValue = 0;
  }
}

}  // namespace penhost::keys
