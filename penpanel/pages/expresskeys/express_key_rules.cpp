#include "penpanel/pages/expresskeys/express_key_rules.h"

#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/widgets/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace penpanel {

QRect KeyItemRect(const LayoutRect& entry, int w, int h) {
  const QPoint c = GetRectCenter(entry.left, entry.top, entry.right, entry.bottom);
  return MakeRectAround(c.x(), c.y(), w / 2, h / 6);
}

bool HardKeyGetsItem(KeyPage page, uint32_t func) {
  if (func == kFuncNoItemC || func == kFuncNoItemD) return false;
  if (page == KeyPage::Tablet && (func == kFuncNoItemA || func == kFuncNoItemB)) return false;
  return true;
}

ItemState KeyItemState(KeyPage page, int kind, uint32_t func, uint32_t tabFuncOpts) {
  const bool hard = (tabFuncOpts & kTabOptBits[0]) != 0;
  switch (kind) {
    case kItemHardKey:
      if (func == kFuncGroupKey) return {false, true};
      return {hard, hard};
    case kItemSoftKey: {
      const bool soft = page == KeyPage::Tablet && (tabFuncOpts & kTabOptBits[1]) != 0;
      return {soft, soft};
    }
    case kItemDial: {
      const bool dial = page == KeyPage::Tablet ? (tabFuncOpts & kTabOptBits[2]) != 0 : hard;
      return {dial, dial};
    }
    default:
      return {};
  }
}

QString BatteryImageName(int powerRate) {
  const int d = std::clamp(powerRate, 0, 100) / 10;
  return QStringLiteral("battery_%1.png").arg(d == 9 ? 100 : d * 10);
}

TipSize KeyTipSize(KeyPage page, int textWidth) {
  const int pad = page == KeyPage::Tablet ? 30 : 20;
  if (textWidth > kTipMaxTextWidth) return {kTipMaxTextWidth + pad, true};
  return {textWidth + pad, false};
}

QPoint KeyTipPos(KeyPage page, QPoint item, QSize itemSize, int tipWidth, int tipMinHeight, int pageWidth) {
  const int gap = page == KeyPage::Tablet ? 20 : 5;
  int x = item.x() + itemSize.width() + gap;
  if (x + tipWidth > pageWidth - 1) x = item.x() - tipWidth - 5;
  return {x, item.y() + (itemSize.height() - tipMinHeight) / 2};
}

bool WheelOptionOff(bool hasDial0, uint32_t dial0Type) { return !hasDial0 || dial0Type == 4; }

int RotateChoiceAngle(int storedDegree) {
  const int a = std::abs(storedDegree);
  return (a == 90 || a == 180 || a == 270) ? a : 0;
}

QPoint TurnPoint(QPoint p, int cx, int cy, int angle) {
  std::vector<QPoint> out;
  TransformPoints(cx, cy, {p}, 0, 0, angle, out);
  return out.front();
}

QRect TurnRect(const QRect& r, int cx, int cy, int angle) {
  const QPoint a = TurnPoint(r.topLeft(), cx, cy, angle);
  const QPoint b = TurnPoint(r.bottomRight(), cx, cy, angle);
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRect TurnedItemRect(const QRect& item, int pictureW, int pictureH, int angle) {
  const int cx = pictureW / 2, cy = pictureH / 2;
  const QRect picture = TurnRect(QRect(QPoint(0, 0), QPoint(pictureW, pictureH)), cx, cy, angle);
  return TurnRect(item, cx, cy, angle).translated(-picture.left(), -picture.top());
}

double FitScale(int w, int h, int areaW, int areaH) {
  if (w <= 0 || h <= 0) return 1.0;
  return std::min({1.0, static_cast<double>(areaW) / w, static_cast<double>(areaH) / h});
}

QRect ScaleRect(const QRect& r, double scale) {
  if (scale == 1.0) return r;
  const int l = static_cast<int>(std::lround(r.left() * scale));
  const int t = static_cast<int>(std::lround(r.top() * scale));
  const int w = std::max(1, static_cast<int>(std::lround(r.width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(r.height() * scale)));
  return QRect(l, t, w, h);
}

// A stored index outside the six groups is taken as the nearest group first.
int PageGroupStep(int index, bool up) {
  index = std::clamp(index, 0, kKeyGroupCount - 1);
  if (up) return index >= kKeyGroupCount - 1 ? 0 : index + 1;
  return index <= 0 ? kKeyGroupCount - 1 : index - 1;
}

int KeypadGroupStep(int index, bool up) { return PageGroupStep(index, !up); }

QString SleepTimeText(int value) {
  switch (value) {
    case 0: return QStringLiteral("无");
    case 1: return QStringLiteral("15mins");
    case 2: return QStringLiteral("30mins");
    case 3: return QStringLiteral("1hr");
    case 4: return QStringLiteral("1.5hr");
    case 5: return QStringLiteral("2hr");
    default: return QStringLiteral("15mins");
  }
}

Json::Value KeyTextsJson(int type, int64_t time, int groupNum, const QString& groupName, const QStringList& keyTexts) {
  Json::Value v(Json::objectValue);
  v["Type"] = type;
  v["Time"] = static_cast<Json::Int64>(time);
  v["GroupNum"] = groupNum;
  v["GroupName"] = groupName.toStdString();
  Json::Value texts(Json::arrayValue);
  for (const QString& t : keyTexts) texts.append(t.toStdString());
  v["KeyText"] = texts;
  return v;
}

bool ForegroundChange::Update(const QString& path) {
  const QString now = path.trimmed();
  const bool changed = !m_Seen || now != m_Last;
  m_Seen = true;
  m_Last = now;
  return changed;
}

}  // namespace penpanel
