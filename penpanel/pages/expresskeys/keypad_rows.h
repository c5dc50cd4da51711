#pragma once
// Rows the two keypad pages build alike: the rounded settings row with a
// caption, a value label and a tick slider, and the drag watch that tells
// the pages whether a slider's thumb is held.

#include <QObject>
#include <QString>

namespace penpanel {

class ZLabelUI;
class ZSliderUI;
class ZVBoxUI;

// A settings row: caption and value label over the slider (minimum..maximum, four ticks).
ZVBoxUI* CreateSliderRow(const QString& caption, const QString& labelName, const QString& firstText,
                         const QString& sliderName, int minimum, int maximum, ZLabelUI*& label, ZSliderUI*& slider);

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
