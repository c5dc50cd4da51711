#pragma once
// The parts the three express-key pages build alike, under each page's own
// object names: key items on the device picture, the key function tip, the
// floating icon bar with its battery picture, the switches' look and the
// default record of a dial without one.

#include "penpanel/pages/expresskeys/express_key_rules.h"

#include <QString>

class QObject;
class QWidget;

namespace penpanel {

class IDesktop;
class ZButton;
class ZCombUI;
class ZControlUI;
class ZLabelUI;
class ZOptionUI;
class ZTabCtrl;
class ZVBoxUI;
struct DeviceInfo;
struct LayoutKey;
struct sMuxKeyCfg;
struct TabFuncCfg;
struct TabletLayout;

// Object names and editor tags of one page.
struct KeyAreaNames {
  KeyPage page;
  QString hardKey, dial, softKey, emptyKey;
  QString batterySpace, blueToothSpace, guide;
  QString keyTag, dialTag;
};
const KeyAreaNames& NamesOf(KeyPage page);

// The two option groups of a canvas: keys, and group keys.
QString KeyGroupNameOf(const ZControlUI* canvas);
QString GroupKeysNameOf(const ZControlUI* canvas);

// A key item on `canvas` (unturned when angle is 0; the picture W x H is the layout's),
// shown at `scale` of the picture's pixels.
ZOptionUI* CreateKeyItemOn(ZControlUI* canvas, QObject* filter, const KeyAreaNames& names, const QString& modelCode,
                           const LayoutKey& entry, int kind, int index, const QString& group, int angle,
                           const TabletLayout& layout, double scale);
// Gives the canvas the layout's picture, turned by `angle`, fitted into the
// key area; returns the scale the key items take.
double ShowLayoutPicture(ZControlUI* canvas, const TabletLayout& layout, int angle, int areaW, int areaH);
// The hidden empty key item of a canvas.
ZOptionUI* CreateEmptyKeyItemOn(ZControlUI* canvas, const KeyAreaNames& names);
// Function code of the hard key at `index`, 0 without a record.
uint32_t HardKeyFunc(const TabFuncCfg& cfg, int index);
// Enables and shows every key item of the canvas after the option bits.
void ApplyKeyItemStates(ZControlUI* canvas, const KeyAreaNames& names, const TabFuncCfg& cfg);

// The hidden tip: page 0 `label`, page 1 `comb`; a child of `page`.
ZTabCtrl* CreateKeyFuncTipOn(QWidget* page, QWidget& owner, ZLabelUI*& label, ZCombUI*& comb);
// Shows the tip for `item` (text, width, place); false when the item is a group key and the tip hid.
bool ShowKeyFuncTipFor(QWidget* page, const KeyAreaNames& names, ZTabCtrl* tip, ZLabelUI* label, ZOptionUI* item);

// The floating icon bar: battery, Bluetooth, guide button (connected by the page).
ZVBoxUI* CreateIconBar(const KeyAreaNames& names, ZLabelUI*& battery, ZLabelUI*& blueTooth, ZButton*& guide);
// Icons and spacers after the device's battery and Bluetooth state.
void UpdateIconBar(ZVBoxUI* bar, const KeyAreaNames& names, ZLabelUI* battery, ZLabelUI* blueTooth,
                   const DeviceInfo& dev);
void SetBatteryPicture(ZLabelUI* battery, int powerRate);
int PowerRateOf(const Json::Value& payload);

// The record a dial without one opens with.
void DefaultDialCfg(const QString& modelCode, int index, sMuxKeyCfg& out);
// The Windows-wheel rule of a refresh: command 27 when the first dial is a plain dial or has no record.
void ApplyWheelRule(const TabFuncCfg& cfg);
// The device event rule: the model's options can be read, else its section is added
// from the defaults (never the whole file); false when the page has nothing to show.
bool EnsureOptionsReadable(const QString& modelCode);

// Whether a bus payload is the express-key pages' own mark.
bool IsPageMark(const Json::Value& payload);
// The model code of the device a payload's "UUID" names; empty when none.
QString ModelOfPayloadDevice(const Json::Value& payload, DeviceInfo* out = nullptr);

// Opens the manual.
void OpenManual(IDesktop& desktop);

}  // namespace penpanel
