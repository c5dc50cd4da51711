/*
 * Ties one tablet object to the key functions and the pen pipeline. The constructor copies the
 * device's codes and limits and builds the key-report handler on top of this object; after that,
 * calls are forwarded to the decoder state, the mapping or the settings stores. The pen-out flag
 * and the last output pressure are handed out as references into the decoder's state, so what the
 * pipeline writes there is what the decoder reads. The mapping pointer is fetched and tested on
 * each call, and a neutral result stands in when there is none.
 */
#include "penhost/pipeline/tablet_side.h"

#include "penhost/input/report_decoder.h"
#include "penhost/input/tablet_mapping.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/keys/key_funcs.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "penhost/settings/tablet_desc.h"
#include "penhost/settings/tablet_layout.h"

namespace penhost::pipeline {

namespace {
input::ZMappingDevice DeviceOf(input::ZTabletObj& t) {
  const input::ZTabletInfo& i = t.DevInfo().info;
  return input::ZMappingDevice{t.GetUUID(), i.strRDCode, i.MaxX, i.MaxY, i.MaxPressure};
}
}  // namespace

// m_Deps is kept as a reference, so the caller's struct must outlive this object; the destructor
// still reads it.
ZTabletSide::ZTabletSide(input::ZTabletObj& tablet, const ZTabletSideDeps& deps)
    : m_Tablet(tablet),
      m_Deps(deps),
      m_Device(DeviceOf(tablet)),
      m_Notices(tablet.DevInfo().GetPathKey(), [&tablet] { return tablet.CurApp().GetCurAppPath(); },
                deps.postNotice) {
  // The handler receives *this, which works here because every member is initialised before the
  // constructor body runs; m_Device supplies the limits.
  ZKeyReportDeps k{*this, deps.funcs, deps.cfg, deps.dials, deps.desc, deps.usage, m_Device.MaxX, m_Device.MaxY,
                   tablet.DevInfo().GetPathKey()};
  k.dialGroupSwitch = [this](int& dial) { return m_Notices.DialGroupSwitch(dial); };
  // An empty callback is replaced here for the key reports, while m_Notices above was given
  // deps.postNotice as it is.
  k.postNotice = deps.postNotice ? deps.postNotice : [](int cmd, const Json::Value& p) {
    keys::PostCfgWndNotice(cmd, p);
  };
  k.sendWheelData = deps.sendWheelData;
  m_Keys = std::make_unique<ZKeyReports>(std::move(k));
}

// The body runs before the members are destroyed, so the callback still sees a complete object; it
// must not keep the pointer afterwards.
ZTabletSide::~ZTabletSide() {
  if (m_Deps.forget) m_Deps.forget(this);
}

void ZTabletSide::ReleaseHeld() {
  m_Keys->ReleaseHKeyFunc();
}

std::string ZTabletSide::CurAppPath() const { return m_Tablet.CurApp().GetCurAppPath(); }

// A pen key's record lives in the decoder state, other keys' records in the key-report handler.
void ZTabletSide::StoreHeldFunc(const settings::ZKeyFunc& func, bool penKey) {
  if (penKey)
    m_Tablet.Decoder().State().m_PenKeyFunc = func;
  else
    m_Keys->StoreHeld(func);
}

uint32_t ZTabletSide::LastOutPressure() const { return m_Tablet.Decoder().State().m_nLastOutPressure; }
uint32_t& ZTabletSide::LastOutPressure() { return m_Tablet.Decoder().State().m_nLastOutPressure; }
bool& ZTabletSide::PenOut() { return m_Tablet.Decoder().State().m_bPenOut; }
int ZTabletSide::PenId() const { return m_Tablet.Decoder().State().m_nPenId; }

void ZTabletSide::InitAfterConnect() { m_Tablet.RequestApplyDevCfg(); }

void ZTabletSide::GetCurAppPath(std::string& out) { out = m_Tablet.CurApp().GetCurAppPath(); }
// CurAppPath() and GetCurAppPath() of the same object are different questions; swapping them
// changes whose settings are used.
void ZTabletSide::GetCommandAppPath(std::string& out) { out = m_Tablet.CurApp().CurAppPath(); }

// Without a mapping the result is false and `out` stays untouched.
bool ZTabletSide::GetMapRects(std::string_view appPath, input::ZMapRects& out) {
  input::ZTabletMapping* m = m_Tablet.Mapping();
  return m && m->GetMapRects(appPath, out);
}

input::ZRect ZTabletSide::GetAbsMouseRect() {
  input::ZTabletMapping* m = m_Tablet.Mapping();
  return m ? m->GetAbsMouseRect() : input::ZRect{};
}

input::ZRect ZTabletSide::GetPrimaryMonitorAbsRect() {
  input::ZRect r;
  if (input::ZTabletMapping* m = m_Tablet.Mapping()) m->GetPrimaryMonitorAbsRect(r);
  return r;
}

void ZTabletSide::ApplyCalibration(int32_t& x, int32_t& y) {
  if (input::ZTabletMapping* m = m_Tablet.Mapping()) m->ApplyCalibration(x, y);
}

// Without a mapping the pressure passes through unchanged.
uint32_t ZTabletSide::MapPressure(std::string_view appPath, uint32_t p) {
  input::ZTabletMapping* m = m_Tablet.Mapping();
  return m ? m->MapPressure(PenId(), appPath, p) : p;
}

input::ZPenOptions ZTabletSide::Options() {
  input::ZTabletMapping* m = m_Tablet.Mapping();
  return m ? m->Options() : input::ZPenOptions{};
}

bool ZTabletSide::IsPointCapture() { return m_Tablet.IsPointCapture(); }
void ZTabletSide::PostPenPoint(bool tip, int x, int y) { m_Tablet.PostPenPoint(tip, x, y); }

bool ZTabletSide::SoftKeysOn() { return m_Deps.cfg.IsTabFuncOptOn(m_Device.modelCode, settings::kKindSKey) != 0; }

// A failed lookup resets the area, so nothing half-written is returned.
settings::ZArea ZTabletSide::TabletArea() {
  settings::ZArea a;
  if (!m_Deps.pen.GetTabletArea(m_Device.modelCode, a)) a = settings::ZArea{};
  return a;
}

int ZTabletSide::RotateAngle() { return m_Deps.pen.GetRotateAngle(m_Device.modelCode); }

// Computed on the first call and kept, a failed load included: found then stays false. A work
// height of 0 becomes 1 so it can serve as a divisor. With a work area from 100 to 300 and a first
// key ending at 150, the result is height 200 and stripBottom 50.
ZSoftKeyCut ZTabletSide::SoftKeyCut() {
  if (!m_SoftKeyCut) {
    ZSoftKeyCut cut;
    settings::ZTabletLayout layout;
    if (m_Deps.desc.LoadLayoutOfDev(m_Device.modelCode, layout)) {
      cut.found = true;
      cut.workHeight = layout.workArea.Height() == 0 ? 1 : layout.workArea.Height();
      cut.stripBottom = layout.skeys.empty() ? 0 : layout.skeys.front().rect.bottom - layout.workArea.top;
    }
    m_SoftKeyCut = cut;
  }
  return *m_SoftKeyCut;
}

int ZTabletSide::FindSoftKeyAt(int32_t x, int32_t y) {
  return m_Deps.desc.FindSoftKeyAt(m_Device.modelCode, x, y, m_Device.MaxX, m_Device.MaxY);
}

}  // namespace penhost::pipeline
