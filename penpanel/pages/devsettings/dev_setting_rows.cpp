/*
 * Ties each switch and slider of the pop-up to its stored value through plain function pointers,
 * so the pop-up can walk tables without knowing a single setting. Reading works on a DevRecords
 * snapshot that the caller has loaded. Storing leaves that snapshot alone, so a change shows in
 * the getters only after the caller loads its records again. The templates turn an option index or
 * an enabling function into a function whose address fits a row's `get` or `set`.
 */
#include "penpanel/pages/devsettings/dev_setting_rows.h"

#include "penpanel/base/string_util.h"
#include "penpanel/driverlink/config_funcs.h"

#include <algorithm>

namespace penpanel {
namespace {

// PenFuncOpt and TabFuncOpts bits by option index.
constexpr int kPenTilt = 0;
constexpr int kPenTip = 1;
constexpr int kPenMouseMode = 3;
constexpr int kPenGameMode = 4;
constexpr int kPenPressure = 6;
constexpr int kTabPressKeyView = 7;
constexpr int kLcdMin = 1;
constexpr int kLcdMax = 5;
constexpr int kDormantMin = 0;
constexpr int kDormantMax = 4;

// The index is a template argument, not a parameter, so that each use is a separate function of
// the exact type `get` needs. The index read here and the function that stores the option meet
// only in the row definitions: change one alone and the switch shows another option's state.
template <int kIndex>
bool PenOpt(const DevRecords& r) {
  return r.pen.GetOpt(kIndex) != 0;
}
template <int kIndex>
bool TabOpt(const DevRecords& r) {
  return r.tab.GetOpt(kIndex) != 0;
}
// Each switch helper loads the record afresh, sets its bit and stores it.
template <bool (*kEnable)(bool, PenCfg&)>
void StorePen(bool on) {
  PenCfg rec;
  kEnable(on, rec);
}
template <bool (*kEnable)(bool, TabFuncCfg&)>
void StoreTab(bool on) {
  TabFuncCfg rec;
  kEnable(on, rec);
}

// Clamps for display only: a stored 0 shows as 1 and a stored 9 as 5, while the stored value stays
// as it is until the user moves the slider.
int Brightness(const DevRecords& r) {
  TabFuncCfg tab = r.tab;
  return std::clamp(tab.GetBrightness(), kLcdMin, kLcdMax);
}
// Passes the stored value on without clamping, unlike brightness. DormantLabel answers a value
// outside 0..4 with an empty text.
int DormantTime(const DevRecords& r) { return r.tab.GetDormantTime(); }
int MouseSlider(const DevRecords& r) { return MouseSliderFromSpeed(r.pen.MouseSpeed); }
void StoreBrightness(int value) { SetBrightnessCfg(value); }
void StoreDormantTime(int value) { SetDormantTimeCfg(value); }
// Slider position 75 is stored as 0.25, which MouseSlider turns back into 75. The speed goes in
// through a new PenCfg, as with the switches, not through the snapshot the getters read.
void StoreMouseSpeed(int value) {
  PenCfg rec;
  SetMouseSpeed(MouseSpeedFromSlider(value), rec);
}
QString Decimal(int value) { return Int64ToQString(value); }

}  // namespace

// The initializers are positional and must follow the field order of DevSwitchRow. The header's
// `extern` declarations give these constants external linkage; a namespace-scope `const` would
// otherwise be private to its source file.
const DevSwitchRow kDipAngleRow{"ZDevSettingPage_ZOptionUI_EnableDipAngle", "倾角", "启用或关闭倾角功能",
                                "ZDevSettingPage_ZBoxUI_DipAngle", &DevSettingRows::tilt, &PenOpt<kPenTilt>,
                                &StorePen<EnableDipAngle>};
// Reads option 1, while kPenPressureRow below reads option 6; the two rows have similar names but
// separate bits and separate enabling functions. Neither has a box or capability of its own, so
// both show whenever the pen section does.
const DevSwitchRow kPressureRow{"ZDevSettingPage_ZOptionUI_EnablePressure", "笔尖", "启用或关闭笔尖功能", nullptr,
                                nullptr, &PenOpt<kPenTip>, &StorePen<EnablePressure>};
const DevSwitchRow kPenPressureRow{"ZDevSettingPage_ZOptionUI_EnablePenPressure", "压感", "启用或关闭压感功能",
                                   nullptr, nullptr, &PenOpt<kPenPressure>, &StorePen<EnablePenPressure>};
const DevSwitchRow kPressKeyViewRow{"ZDevSettingPage_ZOptionUI_EnablePressKeyView", "启用Press Key View",
                                    "启用或关闭按键实时显示浮窗，该设置不区分应用",
                                    "ZDevSettingPage_ZBoxUI_Preference_EnablePressKeyView",
                                    &DevSettingRows::pressKeyView, &TabOpt<kTabPressKeyView>,
                                    &StoreTab<EnablePressKeyView>};
const DevSwitchRow kGameModeRow{"ZDevSettingPage_ZOptionUI_GameModal", "游戏模式", "",
                                "ZDevSettingPage_ZBoxUI_Preference_GameModal", &DevSettingRows::gameMode,
                                &PenOpt<kPenGameMode>, &StorePen<EnableGameMode>};
const DevSwitchRow kMouseModeRow{"ZDevSettingPage_ZOptionUI_MouseModal", "鼠标模式",
                                 "启用或关闭鼠标模式，该设置将应用于所有应用",
                                 "ZDevSettingPage_ZBoxUI_Preference_MouseModal", &DevSettingRows::mouseMode,
                                 &PenOpt<kPenMouseMode>, &StorePen<EnableMouseMode>};

const DevSliderRow kLcdRow{"ZDevSettingPage_ZSliderUI_LCDBrightness",
                           "LED亮度",
                           "ZDevSettingPage_ZLableUI_LCDBrightness",
                           "1",
                           "ZDevSettingPage_ZBoxUI_Preference_LCD",
                           &DevSettingRows::lcd,
                           kLcdMin,
                           kLcdMax,
                           &Brightness,
                           &StoreBrightness,
                           &Decimal};
// Positions 0..4 index the five texts of DormantLabel, so a wider range needs more texts and a new
// limit there as well. Position 3 reads "1hr", the same text the label starts with.
const DevSliderRow kDormantRow{"ZDevSettingPage_ZSliderUI_DormantTime",
                               "休眠时间",
                               "ZDevSettingPage_ZLableUI_DormantTime",
                               "1hr",
                               "ZDevSettingPage_ZBoxUI_Preference_Dormant",
                               &DevSettingRows::dormant,
                               kDormantMin,
                               kDormantMax,
                               &DormantTime,
                               &StoreDormantTime,
                               &DormantLabel};
// The limits are the constants that MouseSliderFromSpeed and MouseSpeedFromSlider take as
// defaults, which keeps the slider and both conversions on one scale.
const DevSliderRow kMouseSpeedRow{"ZDevSettingPage_ZSliderUI_MouseSensibility", nullptr,
                                  "ZDevSettingPage_ZLableUI_MouseSensibility", "", nullptr, nullptr, kMouseSliderMin,
                                  kMouseSliderMax, &MouseSlider, &StoreMouseSpeed, &Decimal};

namespace {
// Code that walks the rows sees only what is listed here, so a new row must be added to this list
// as well as defined and declared.
constexpr const DevSwitchRow* kSwitchRows[] = {&kDipAngleRow,     &kPressureRow, &kPenPressureRow,
                                               &kPressKeyViewRow, &kGameModeRow, &kMouseModeRow};
constexpr const DevSliderRow* kSliderRows[] = {&kLcdRow, &kDormantRow, &kMouseSpeedRow};
}  // namespace

std::span<const DevSwitchRow* const> DevSwitchRows() { return kSwitchRows; }
std::span<const DevSliderRow* const> DevSliderRows() { return kSliderRows; }

}  // namespace penpanel
