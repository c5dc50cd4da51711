#pragma once
// Rows the two keypad pages build alike: the rounded settings row with a
// caption, a value label and a tick slider, and the drag watch that tells
// the pages whether a slider's thumb is held.

#include <QObject>
#include <QString>

namespace penpanel {

class ZSliderUI;
class ZVBoxUI;

class SliderDragWatch;

// The texts, names and range of one settings row.
struct SliderRow {
  const char* caption;
  const char* labelName;
  const char* firstText;
  const char* sliderName;
  int minimum;
  int maximum;
};
inline constexpr SliderRow kBrightnessRow = {"LED亮度", "ZLabelUI_Brightness", "3", "ZSliderUI_Brightness", 1, 5};
inline constexpr SliderRow kSleepTimeRow = {"休眠时间", "ZLabelUI_Time", "1hr", "ZSliderUI_Time", 0, 4};

// A settings row: caption and value label over the slider (minimum..maximum,
// four ticks), which `watch` filters; the page connects the slider.
ZVBoxUI* CreateSliderRow(const SliderRow& spec, SliderDragWatch& watch, ZSliderUI*& slider);

// Watches presses and releases on the sliders it filters; a release clears the
// held state before the slider reports its final value.
class SliderDragWatch : public QObject {
 public:
  bool Held() const { return m_Held; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_Held = false;
};

}  // namespace penpanel
