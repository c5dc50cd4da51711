#include "penhost/keys/key_events.h"

#include <bit>
#include <string>

#include "penhost/keys/key_func_bits.h"
#include "penhost/keys/key_func_context.h"
#include "penhost/keys/key_func_exec.h"
#include "penhost/keys/key_notices.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/settings/dev_cfg_info.h"
#include "penhost/settings/dial_settings.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "penhost/settings/tablet_desc.h"
#include "penhost/settings/tablet_layout.h"
#include "penhost/settings/usage_records.h"

namespace penhost::keys {
namespace {

constexpr int kNoDialGroup = 0;
constexpr int kLayoutFuncTypeKey = 0;
constexpr int kDialGroupArg = 0;  // GetMKeyGroupKeyFunc's group for a layout dial key

bool IsExactly(const settings::ZKeyFunc& f, uint32_t bits) { return f.EKFunc == bits; }

}  // namespace

settings::ZKeyFunc MergeHKeyFuncs(const std::vector<std::optional<settings::ZKeyFunc>>& funcs) {
  if (funcs.size() == 1) return funcs.front().value_or(settings::ZKeyFunc());
  settings::ZKeyFunc merged;
  for (const std::optional<settings::ZKeyFunc>& entry : funcs) {
    if (!entry) continue;
    const settings::ZKeyFunc& f = *entry;
    if (IsExactly(f, kFuncCombKeys)) {
      merged.EKFunc |= kFuncCombKeys;
      merged.CombKeyMask |= f.CombKeyMask;
      merged.Keys.insert(merged.Keys.end(), f.Keys.begin(), f.Keys.end());
    } else if (IsExactly(f, kFuncMouse)) {
      merged.EKFunc |= kFuncMouse;
      merged.ModifyKeyForMouse |= f.ModifyKeyForMouse;
      merged.MouseKeyFun = f.MouseKeyFun;
    } else {
      merged = f;
    }
  }
  if (merged.Keys.empty()) merged.Keys.push_back(kNoKey);
  return merged;
}

ZKeyEvents::ZKeyEvents(ZKeyFuncContext& ctx, ZKeyFuncExec& exec) : m_Ctx(ctx), m_Exec(exec) {}

void ZKeyEvents::CountUse(const std::string& model, const std::string& appPath, int kind, int keyIndex) {
  if (m_Ctx.usage) m_Ctx.usage->CountKeyUse(model, appPath, kind, keyIndex, kNoDialGroup);
}

void ZKeyEvents::PostKeyNotice(IKeyTablet& tablet, const std::string& model, const settings::ZKeyFunc& func,
                               int keyIndex) {
  if (!m_Ctx.cfg.IsKeyFuncNoticeOn(model)) return;
  if (IsExactly(func, kFuncKeyGroup) || IsExactly(func, kFuncMKeyShow) || IsExactly(func, kFuncNoNotice)) return;
  tablet.Notices().PostHKeyNum(keyIndex);
}

void ZKeyEvents::DoPenKeyDown(IKeyTablet& tablet, int penId, int button) {
  const std::string model = tablet.ModelCode();
  const std::string app = tablet.CurAppPath();
  settings::ZKeyFunc func;
  m_Ctx.pen.GetPenKeyFunc(model, app, penId, button, func);
  m_Exec.DoKeyFunc(tablet, func, kKindPress, true);
  CountUse(model, app, settings::kUsagePKey, button);
}

bool ZKeyEvents::HasPenKeyFunc(IKeyTablet& tablet, int penId, int penKeyIndex, settings::ZKeyFunc& out) {
  return m_Ctx.pen.GetPenKeyFunc(tablet.ModelCode(), tablet.CurAppPath(), penId, penKeyIndex, out);
}

void ZKeyEvents::OnHKeyDown(IKeyTablet& tablet, int keyIndex) {
  const std::string model = tablet.ModelCode();
  settings::ZDevCfgInfo info;
  settings::ZKeyFunc func;
  if (m_Ctx.desc.GetDevCfgInfo(model, info) && info.FindMultimediaKey(keyIndex, func) &&
      m_Ctx.cfg.IsMultimediaKeyOn(model)) {
    m_Exec.DoKeyFunc(tablet, func, kKindClick, false);
    CountUse(model, std::string(), settings::kUsageHKey, keyIndex);
    return;
  }
  func = settings::ZKeyFunc();
  const std::string app = tablet.CurAppPath();
  m_Ctx.cfg.GetKeyFunc(model, app, settings::kKindHKey, keyIndex, func);
  bool run = m_Ctx.cfg.IsTabFuncOptOn(model, settings::kKindHKey) || IsExactly(func, kFuncKeyGroup) ||
             IsExactly(func, kFuncMKeyShow);
  if (IsExactly(func, kFuncMKeyShow) && !m_Ctx.cfg.IsTabFuncOptOn(model, settings::kKindMKey)) run = false;
  if (!run) return;
  m_Exec.DoKeyFunc(tablet, func, kKindPress, false);
  CountUse(model, app, settings::kUsageHKey, keyIndex);
  PostKeyNotice(tablet, model, func, keyIndex);
}

void ZKeyEvents::DoHKeyFunc(IKeyTablet& tablet, const std::vector<int>& keyIndices, int kind) {
  if (keyIndices.empty()) return;
  const std::string model = tablet.ModelCode();
  const std::string app = tablet.CurAppPath();
  std::vector<std::optional<settings::ZKeyFunc>> funcs;
  for (int index : keyIndices) {
    settings::ZKeyFunc f;
    if (m_Ctx.cfg.GetKeyFunc(model, app, settings::kKindHKey, index, f)) {
      funcs.emplace_back(std::move(f));
    } else {
      funcs.emplace_back();
    }
  }
  const settings::ZKeyFunc func = MergeHKeyFuncs(funcs);
  const bool run = m_Ctx.cfg.IsTabFuncOptOn(model, settings::kKindHKey) || IsExactly(func, kFuncKeyGroup) ||
                   IsExactly(func, kFuncMKeyShow) || IsExactly(func, kFuncShowStateOff) ||
                   IsExactly(func, kFuncShowStateOn);
  if (!run) return;
  m_Exec.DoKeyFunc(tablet, func, kind, false);
  if (kind == kKindRelease) return;
  CountUse(model, app, settings::kUsageHKey, keyIndices.front());
  PostKeyNotice(tablet, model, func, keyIndices.front());
}

void ZKeyEvents::OnLayoutKeyReport(IKeyTablet& tablet, int kind, uint64_t mask) {
  const std::string model = tablet.ModelCode();
  if (!m_Ctx.cfg.IsTabFuncOptOn(model, settings::kKindHKey)) return;
  const std::string app = tablet.CurAppPath();
  settings::ZKeyFunc func;
  settings::ZKeyItem item;
  const bool single = std::popcount(mask) == 1;
  const int code = std::countr_zero(mask);
  if (single && m_Ctx.desc.GetLayoutKeyName(model, static_cast<uint8_t>(code), item) &&
      item.FuncType == kLayoutFuncTypeKey) {
    if (item.KeyCode1 == 0) {
      m_Ctx.cfg.GetKeyFunc(model, app, settings::kKindHKey, item.index, func);
    } else {
      const int keyArg = code == item.KeyCode0 ? 1 : 0;
      m_Ctx.dials.GetMKeyGroupKeyFunc(model, app, item.index, kDialGroupArg, keyArg, func);
    }
  } else {
    m_Ctx.cfg.GetCombKeyFunc(model, app, mask, func);
  }
  m_Exec.DoKeyFunc(tablet, func, kind, false);
}

void ZKeyEvents::OnTouchKeyReport(IKeyTablet& tablet, uint32_t mask) {
  if (mask == 0) return;
  const int index = std::countr_zero(mask);
  const std::string model = tablet.ModelCode();
  if (!m_Ctx.cfg.IsTabFuncOptOn(model, settings::kKindHKey) || !m_Ctx.cfg.IsTouchKeyOn(model)) return;
  const std::string app = tablet.CurAppPath();
  settings::ZKeyFunc func;
  m_Ctx.cfg.GetKeyFunc(model, app, settings::kKindTouchKey, index, func);
  IKeyNotices& notices = tablet.Notices();
  if (IsExactly(func, kFuncShow)) {
    if (func.ShowFunc == kShowHKeyIndex) {
      notices.PostHKeyIndex(app, index);
    } else if (func.ShowFunc == kShowEKeysValue) {
      notices.PostShowEKeysValue(app);
    } else if (func.ShowFunc == kShowCfgWnd) {
      notices.PostShowCfgWnd();
    }
  } else if (IsExactly(func, kFuncMKeyShow)) {
    notices.PostMKeyShow(func.mekIndex);
  } else {
    m_Exec.DoKeyFunc(tablet, func, kKindClick, false);
  }
}

void ZKeyEvents::DoSoftKeyFunc(IKeyTablet& tablet, int index) {
  if (index < 0) return;
  const std::string model = tablet.ModelCode();
  const std::string app = tablet.CurAppPath();
  settings::ZKeyFunc func;
  m_Ctx.cfg.GetKeyFunc(model, app, settings::kKindSKey, index, func);
  m_Exec.DoKeyFunc(tablet, func, kKindClick, false);
  CountUse(model, app, settings::kUsageSKey, index);
}

}  // namespace penhost::keys
