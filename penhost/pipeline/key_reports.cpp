/*
 * Turns the tablet's key, ring, dial and wheel reports into calls on the key functions. Most
 * handlers compare a report with what they remember of the one before and derive presses, releases
 * or a direction from the difference. Reports must therefore arrive in order and one at a time per
 * object, as nothing here locks that memory. Handlers that take raw bytes drop a report that is
 * too short before they touch any state.
 */
#include "penhost/pipeline/key_reports.h"

#include <algorithm>

#include "foundation/text_convert.h"
#include "penhost/input/report_decoder.h"
#include "penhost/keys/key_func_bits.h"
#include "penhost/keys/key_funcs.h"
#include "penhost/keys/key_notices.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/settings/dial_settings.h"
#include "penhost/settings/dial_state.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/tablet_desc.h"
#include "penhost/settings/tablet_layout.h"
#include "penhost/settings/usage_records.h"
#include "platform/core/clock.h"
#include "protocol/driver_link.h"

namespace penhost::pipeline {

namespace {

constexpr size_t kMaskOffset = 4;
constexpr size_t kMaskHiOffset = 8;
constexpr size_t kPartsByte = 2;
constexpr size_t kPartNoByte = 3;
constexpr size_t kRingByte = 5;
constexpr size_t kWheelMinLength = 10;
constexpr int kDialGroupKeyFirst = 3;
constexpr int kDialGroupKeyLast = 6;

// Lowest byte first: 01 02 00 00 reads as 0x0201, or 513.
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
// The value is unsigned: FF FF FF gives 16777215, not -1.
int32_t Le24(const uint8_t* p) { return int32_t(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16); }

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

int CountMaskBits(const uint8_t mask[4]) {
  int n = 0;
  for (int i = 0; i < 4; ++i) n += __builtin_popcount(mask[i]);
  return n;
}

// Bit n sits in byte n / 8 at position n % 8, so the mask 01 80 00 00 gives 0 and 15. The indices
// come out ascending and without duplicates.
void MaskToBitIndices(const uint8_t mask[4], std::vector<int>& out) {
  out.clear();
  for (int n = 0; n < 32; ++n)
    if (mask[n / 8] & (1u << (n % 8))) out.push_back(n);
}

// Also moves prev on to now, so each change is reported once. With prev 0x03 and now 0x06, pressed
// is 0x04 and released is 0x01.
void DiffKeyMasks(const uint8_t now[4], uint8_t prev[4], uint8_t pressed[4], uint8_t released[4]) {
  for (int i = 0; i < 4; ++i) {
    pressed[i] = static_cast<uint8_t>(now[i] & ~prev[i]);
    released[i] = static_cast<uint8_t>(prev[i] & ~now[i]);
    prev[i] = now[i];
  }
}

// The outputs are cleared first, so they must not be the same vectors as the inputs. From {2, 3}
// to {1, 2}, added is {1} and removed is {3}.
void DiffKeyLists(const std::vector<int>& cur, const std::vector<int>& prev, std::vector<int>& added,
                  std::vector<int>& removed) {
  added.clear();
  removed.clear();
  for (int k : cur)
    if (!Contains(prev, k)) added.push_back(k);
  for (int k : prev)
    if (!Contains(cur, k)) removed.push_back(k);
}

// Order does not matter, but neither list may hold duplicates: {1, 1} would pass as equal to {1,
// 2}.
bool SameKeySet(const std::vector<int>& a, const std::vector<int>& b) {
  return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](int k) { return Contains(b, k); });
}

// Returns 1 when the three positions rise around the ring, 0 when they fall and -1 when two are
// equal. The extra cases cover the wrap: 7, 8, 1 still rises and 2, 1, 8 still falls.
int RingDirection(int a, int b, int c) {
  if ((a < b && b < c) || (c < a && a < b) || (b < c && c < a)) return 1;
  if ((a > b && b > c) || (b > c && c > a) || (c > a && a > b)) return 0;
  return -1;
}

ZKeyReports::ZKeyReports(ZKeyReportDeps deps) : m_Deps(std::move(deps)) {}

std::string ZKeyReports::Model() const { return m_Deps.tablet.ModelCode(); }
std::string ZKeyReports::App() const { return m_Deps.tablet.CurAppPath(); }

void ZKeyReports::ReleaseHKeyFunc() {
  // EKFunc 0 means that no function is held, so a repeated call sends no second release.
  if (m_KeyFunc.EKFunc != 0) {
    const settings::ZKeyFunc held = m_KeyFunc;
    m_Deps.funcs.Exec().DoKeyFunc(m_Deps.tablet, held, input::kKeyRelease, false);
    m_KeyFunc = settings::ZKeyFunc{};
  }
  m_nHKeyIndex = -1;
}

void ZKeyReports::OnExpressKeyReport(const uint8_t* report, size_t length) {
  if (length < kMaskOffset + 4) return;
  const uint32_t mask = Le32(report + kMaskOffset);
  if (mask == 0) {
    ReleaseHKeyFunc();
    return;
  }
  // Takes the lowest set bit, so 0x18 gives key 3. The count is undefined for 0, which the branch
  // above has already handled.
  const int i = __builtin_ctz(mask);
  const std::string model = Model();
  if (foundation::EqualsNoCaseAscii(model, kModelDialKeys) && i >= kDialGroupKeyFirst && i <= kDialGroupKeyLast) {
    if (!m_Deps.cfg.IsTabFuncOptOn(model, settings::kKindMKey)) return;
    // On this model bits 3 and 4 are keys 0 and 1 of dial 0, and bits 5 and 6 are the same keys of
    // dial 1. They run as a complete click, so no held key is recorded for them.
    const int dial = i >= 5 ? 1 : 0;
    const int key = (i == 4 || i == 6) ? 1 : 0;
    const std::string app = App();
    const int group = m_Deps.dials.GetMKeyCurGroupIndex(model, app, dial);
    settings::ZKeyFunc func;
    if (m_Deps.dials.GetMKeyGroupKeyFunc(model, app, dial, group, key, func)) {
      m_Deps.funcs.Exec().DoKeyFunc(m_Deps.tablet, func, input::kKeyClick, false);
      if (m_Deps.usage) m_Deps.usage->CountKeyUse(model, app, settings::kUsageMKey, key, group);
    }
    return;
  }
  // Moving to another key releases the old one first; a repeat of the same key goes straight to
  // OnHKeyDown again.
  if (i != m_nHKeyIndex) ReleaseHKeyFunc();
  m_Deps.funcs.Events().OnHKeyDown(m_Deps.tablet, i);
  m_nHKeyIndex = i;
}

void ZKeyReports::OnKeyMaskReportPadA(const uint8_t* report, size_t length) {
  if (length < kMaskOffset + 4) return;
  std::vector<int> keys, added, removed;
  MaskToBitIndices(report + kMaskOffset, keys);
  if (SameKeySet(keys, m_PadAKeys)) {
    // An unchanged set is passed on as another press.
    m_Deps.funcs.Events().DoHKeyFunc(m_Deps.tablet, keys, input::kKeyPress);
  } else {
    DiffKeyLists(keys, m_PadAKeys, added, removed);
    if (!removed.empty()) m_Deps.funcs.Events().DoHKeyFunc(m_Deps.tablet, removed, input::kKeyRelease);
    // A new key sends the whole set, not just the addition: from {2} to {2, 5} the press carries
    // both. Going on to {5} releases only {2}.
    if (!added.empty()) m_Deps.funcs.Events().DoHKeyFunc(m_Deps.tablet, keys, input::kKeyPress);
  }
  m_PadAKeys = std::move(keys);
}

// Translates bits into the layout's own key indices. Bits the layout does not know and items with
// both key codes set are left out, so the result may be empty for a non-empty mask.
void ZKeyReports::MaskToLayoutKeys(const uint8_t mask[4], std::vector<int>& out) {
  out.clear();
  for (int n = 0; n < 32; ++n) {
    if (!(mask[n / 8] & (1u << (n % 8)))) continue;
    settings::ZKeyItem item;
    if (!m_Deps.desc.GetLayoutKeyName(kLayoutKeyPadB, static_cast<uint8_t>(n), item)) continue;
    if (item.KeyCode0 != 0 && item.KeyCode1 != 0) continue;
    out.push_back(item.index);
  }
}

// Returns the first key in list order whose function shows a state, or -1 when there is none.
int ZKeyReports::FindNoticeKey(const std::vector<int>& keys) {
  const std::string model = Model(), app = App();
  for (int k : keys) {
    settings::ZKeyFunc func;
    if (m_Deps.cfg.GetKeyFunc(model, app, settings::kKindHKey, k, func) &&
        (func.EKFunc == keys::kFuncShowStateOn || func.EKFunc == keys::kFuncShowStateOff))
      return k;
  }
  return -1;
}

void ZKeyReports::OnKeyMaskReportPadB(const uint8_t* report, size_t length) {
  if (length < kMaskOffset + 4) return;
  const uint8_t* now = report + kMaskOffset;
  if (CountMaskBits(now) == 0) {
    // With the remembered mask cleared, the next report counts all its keys as newly pressed.
    std::fill(std::begin(m_PrevMask), std::end(m_PrevMask), 0);
    ReleaseHKeyFunc();
    return;
  }
  uint8_t pressed[4], released[4];
  // Runs before the notice check because it also updates m_PrevMask; otherwise a notice key kept
  // down would look newly pressed in each report.
  DiffKeyMasks(now, m_PrevMask, pressed, released);
  std::vector<int> pressedKeys, releasedKeys;
  MaskToLayoutKeys(pressed, pressedKeys);
  const int k = FindNoticeKey(pressedKeys);
  if (k != -1) {
    ReleaseHKeyFunc();
    m_Deps.funcs.Events().OnHKeyDown(m_Deps.tablet, k);
    m_nHKeyIndex = k;
    return;
  }
  // Releases go out before presses, so a key that replaces another starts after the old one has
  // ended.
  if (CountMaskBits(released) != 0) {
    MaskToLayoutKeys(released, releasedKeys);
    m_Deps.funcs.Events().DoHKeyFunc(m_Deps.tablet, releasedKeys, input::kKeyRelease);
  }
  if (CountMaskBits(pressed) != 0) m_Deps.funcs.Events().DoHKeyFunc(m_Deps.tablet, pressedKeys, input::kKeyPress);
}

void ZKeyReports::OnTouchKeyReport(uint32_t mask) { m_Deps.funcs.Events().OnTouchKeyReport(m_Deps.tablet, mask); }

void ZKeyReports::PostTouchKeysUp() {
  if (!m_Deps.postNotice) return;
  Json::Value param(Json::objectValue);
  param["UUID"] = m_Deps.devKey;
  m_Deps.postNotice(protocol::kNoticeTouchKeysUp, param);
}

void ZKeyReports::OnLayoutKeyMaskReport(const uint8_t* report, size_t length) {
  if (length < kMaskHiOffset + 4) return;
  const int parts = report[kPartsByte];
  const int part = report[kPartNoByte];
  if (part == 1) {
    // Part 1 starts the collection over, whatever was gathered before.
    std::copy(report + kMaskOffset, report + kMaskOffset + kLayoutPartSize, m_Parts.begin());
    m_nPartBytes = kLayoutPartSize;
  } else if (part > 1 && m_nPartBytes != 0 && m_nPartBytes + kLayoutPartSize <= m_Parts.size()) {
    // Later parts are kept only while they fit and follow a first part.
    std::copy(report + kMaskOffset, report + kMaskOffset + kLayoutPartSize, m_Parts.begin() + m_nPartBytes);
    m_nPartBytes += kLayoutPartSize;
  }
  // Only the part whose number equals the part count completes the mask; a single-part report is
  // handled at once.
  if (part != parts) return;
  const uint32_t lo = Le32(m_Parts.data()), hi = Le32(m_Parts.data() + 4);
  // The fifth collected byte begins the upper half, so its lowest bit is bit 32 of the mask.
  const uint64_t mask = uint64_t{hi} << 32 | lo;
  const uint64_t prev = uint64_t{m_PrevLayoutHi} << 32 | m_PrevLayoutLo;
  if (mask != 0) {
    // A changed mask releases the whole previous one before the new one is pressed, including keys
    // in both: from 0x1 to 0x3, release 0x1, then press 0x3. An identical mask only repeats the
    // press.
    if (prev != 0 && prev != mask) m_Deps.funcs.Events().OnLayoutKeyReport(m_Deps.tablet, input::kKeyRelease, prev);
    m_Deps.funcs.Events().OnLayoutKeyReport(m_Deps.tablet, input::kKeyPress, mask);
    m_PrevLayoutLo = lo;
    m_PrevLayoutHi = hi;
  } else if (prev != 0) {
    m_Deps.funcs.Events().OnLayoutKeyReport(m_Deps.tablet, input::kKeyRelease, prev);
    // Clearing the previous mask makes further empty reports do nothing.
    m_PrevLayoutLo = m_PrevLayoutHi = 0;
  }
}

void ZKeyReports::OnWheelReport(const uint8_t* report, size_t length) {
  if (length < kWheelMinLength || !m_Deps.sendWheelData) return;
  output::ZWheelData data;
  // X takes bytes 2 to 4 and Y bytes 5 to 7, both unsigned; byte 9 is the last one read, hence the
  // minimum length of 10.
  data.X = Le24(report + 2);
  data.Y = Le24(report + 5);
  data.KeyMap = report[8];
  data.Rotate = report[9];
  data.MaxX = m_Deps.MaxX;
  data.MaxY = m_Deps.MaxY;
  m_Deps.sendWheelData(data);
}

void ZKeyReports::OnTouchRingReport(const uint8_t* report, size_t length) {
  if (length <= kRingByte) return;
  const int p = report[kRingByte];
  if (p == 0) {
    // Position 0 starts over, so samples on either side of it are never compared.
    m_Ring.clear();
    return;
  }
  // The window slides by one sample, so once it is full each further position can give a step.
  if (m_Ring.size() >= kRingWindow) m_Ring.erase(m_Ring.begin());
  m_Ring.push_back(p);
  if (m_Ring.size() < kRingWindow) return;
  int dir = RingDirection(m_Ring[0], m_Ring[1], m_Ring[2]);
  if (dir < 0) return;
  const std::string model = Model();
  if (model == kModelRingReversedA || model == kModelRingReversedB) dir = 1 - dir;
  m_Deps.funcs.Dials().DoTouchRingFunc(m_Deps.tablet, dir);
}

void ZKeyReports::OnDialReport(int dialIndex, int value) {
  const uint64_t now = platform::Clock().TickMs();
  const std::string model = Model(), app = App();
  int switchDial = 0;
  // The dial chosen for switching changes the function group instead of running a function.
  if (m_Deps.dialGroupSwitch && m_Deps.dialGroupSwitch(switchDial) && switchDial == dialIndex) {
    // Turns inside the interval are dropped without restarting it, so steady turning still
    // switches once per interval. m_bSwitched lets the very first turn through.
    if (m_bSwitched && now - m_LastSwitchMs < kGroupSwitchMs) return;
    m_bSwitched = true;
    m_LastSwitchMs = now;
    int newIndex = 0;
    m_Deps.dials.SetMKeyCurGroupIndex(model, app, dialIndex, value == 1, newIndex,
                                      settings::DialGroupCount(m_Deps.desc, model, dialIndex));
    if (m_Deps.postNotice) {
      Json::Value param(Json::objectValue);
      param["UUID"] = m_Deps.devKey;
      param["appPath"] = app;
      param["mkeyNum"] = dialIndex;
      param["show"] = 1;
      m_Deps.postNotice(keys::kNoticeMKeyShow, param);
    }
    return;
  }
  settings::ZMKeyState state;
  if (!m_Deps.dials.GetMKeyState(model, app, dialIndex, state)) return;
  const settings::ZMuxKeyGroup* group = state.FindFuncGroup(state.CurGroupIndex);
  if (!group || !m_Deps.cfg.IsTabFuncOptOn(model, settings::kKindMKey)) return;
  // Mouse functions run one step for every report; the others go through the accumulator, which
  // joins fast turns into fewer calls with more steps.
  if (group->CurMuxFuncClass == settings::kMuxClassMouse) {
    RunDialFunc(dialIndex, value, 1);
    return;
  }
  const int steps = m_Steps.Feed(dialIndex, value, now);
  if (steps > 0) RunDialFunc(dialIndex, value, steps);
}

// Returns 0 while the interval since the last step runs, and otherwise the steps gathered so far,
// at least 1. The count restarts at 1, so three further reports of the remembered dial and value
// make it 4, which the first report after the interval returns.
int ZDialStepAccumulator::Feed(int dial, int value, uint64_t nowMs) {
  if (m_bStepped && nowMs - m_LastStepMs < kDialStepMs) {
    if (m_nDial == dial) {
      // A turn the other way takes one off, never below 0, and becomes the value that later
      // reports are compared with.
      m_nCount = value == m_nValue ? m_nCount + 1 : std::max(0, m_nCount - 1);
      m_nValue = value;
    } else {
      m_nDial = dial;
      m_nValue = value;
      m_nCount = 0;
    }
    return 0;
  }
  const int steps = std::max(m_nCount, 1);
  m_bStepped = true;
  m_LastStepMs = nowMs;
  m_nCount = 1;
  return steps;
}

void ZKeyReports::RunDialFunc(int dial, int value, int steps) {
  settings::ZMKeyState state;
  m_Deps.dials.GetMKeyState(Model(), App(), dial, state);
  // The direction is inverted here: value 1 is passed as 0 and any other value as 1.
  m_Deps.funcs.Dials().DoMKeyFunc(state, value != 1 ? 1 : 0, steps);
}

}  // namespace penhost::pipeline
