#pragma once
// The arithmetic and rules of the express-key pages, free of widgets: key
// item geometry and which keys get items, item states from the option bits,
// the battery picture, the key tip's size and place, the wheel-option rule,
// the rotation choice and turned rectangles, key-group stepping, the keypad's
// key-text object and the foreground-change detector.

#include "penpanel/base/cmd_msg_names.h"
#include "platform/core/rect.h"

#include <json/value.h>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace penpanel {

using LayoutRect = platform::Rect;

// Sender mark of the express-key pages' own "DevConfigChanged".
inline constexpr const char* kExpressKeyPageMark = "MsgFrom:ZPlateShortcutPage";
inline constexpr const char* kKeypadSmallModel = "NORVI_DEV01";
inline constexpr const char* kKeypadLargeModel = "NORVI_DEV02";

// Which of the three express-key pages a rule is for.
enum class KeyPage { Tablet, PadA, PadB };

// Key item kinds.
inline constexpr int kItemHardKey = 0;
inline constexpr int kItemDial = 2;
inline constexpr int kItemSoftKey = 4;

// Function codes that give a key no item, or make it a group key.
inline constexpr uint32_t kFuncNoItemA = 0x10000;
inline constexpr uint32_t kFuncNoItemB = 0x20000;
inline constexpr uint32_t kFuncNoItemC = 0x40000000;
inline constexpr uint32_t kFuncGroupKey = 0x20000000;
inline constexpr uint32_t kFuncNoItemD = 0x80000000;

inline constexpr int kKeyGroupCount = 6;
inline constexpr int kTipMaxTextWidth = 500;
inline constexpr int kKeypadKeyTextCount = 8;

// The item rectangle (inclusive) of a key picture w x h (three states stacked) on the layout rectangle.
QRect KeyItemRect(const LayoutRect& entry, int w, int h);
// Whether a hard key with this function code gets an item on the page.
bool HardKeyGetsItem(KeyPage page, uint32_t func);

struct ItemState {
  bool enabled = false;
  bool shown = false;
  bool operator==(const ItemState&) const = default;
};
// Enabled and shown state of a key item; `func` is the hard key's function code.
ItemState KeyItemState(KeyPage page, int kind, uint32_t func, uint32_t tabFuncOpts);

// "battery_<n>.png" for a battery report (rates outside 0..100 clamped).
QString BatteryImageName(int powerRate);

struct TipSize {
  int width = 0;
  bool elide = false;
};
// Width of the key tip for a text `textWidth` pixels wide.
TipSize KeyTipSize(KeyPage page, int textWidth);
// Top-left of the tip beside an item whose top-left is `item` in page coordinates.
QPoint KeyTipPos(KeyPage page, QPoint item, QSize itemSize, int tipWidth, int tipMinHeight, int pageWidth);

// Whether a refresh or a switch turns the Windows wheel off: the first dial has no record or is a plain dial.
bool WheelOptionOff(bool hasDial0, uint32_t dial0Type);

// Rotation angle chosen for a stored "RotateDegree": 90, 180 or 270 by absolute value, else 0.
int RotateChoiceAngle(int storedDegree);
// A point turned about (cx, cy) by `angle` degrees, counter-clockwise on the screen.
QPoint TurnPoint(QPoint p, int cx, int cy, int angle);
// Bounding box of two corners turned about (cx, cy).
QRect TurnRect(const QRect& r, int cx, int cy, int angle);
// The item rectangle on a picture W x H turned by `angle` (moved onto the turned picture).
QRect TurnedItemRect(const QRect& item, int pictureW, int pictureH, int angle);

// The scale that fits a picture w x h into the key area (never above 1).
double FitScale(int w, int h, int areaW, int areaH);
// A rectangle in picture pixels shown at `scale`.
QRect ScaleRect(const QRect& r, double scale);

// The next key group of the page's arrow buttons (up: +1) and of the keypad's keys (up: -1), wrapping.
int PageGroupStep(int index, bool up);
int KeypadGroupStep(int index, bool up);

// Sleep-time label text of a slider value.
QString SleepTimeText(int value);

// The keypad display object of driver command 41.
Json::Value KeyTextsJson(int type, int64_t time, int groupNum, const QString& groupName, const QStringList& keyTexts);

// Tells when the foreground application changed; the first call always does.
class ForegroundChange {
 public:
  // True when the trimmed `path` differs from the last one seen (which it then becomes).
  bool Update(const QString& path);
  const QString& Last() const { return m_Last; }

 private:
  QString m_Last;
  bool m_Seen = false;
};

}  // namespace penpanel
