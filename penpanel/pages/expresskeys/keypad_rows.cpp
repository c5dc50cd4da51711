/*
 * Builds a keypad settings row and tracks whether a slider in it is being dragged. CreateSliderRow
 * hands the new slider back through its reference argument, so the caller can connect it, and
 * gives slider and value label the names from the spec, by which the pages find them later. The
 * slider carries the drag watch as its event filter, which lets a page ask Held() while it handles
 * a new value.
 */
#include "penpanel/pages/expresskeys/keypad_rows.h"

#include "penpanel/base/color_table.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"

#include <QEvent>

namespace penpanel {

namespace {
inline constexpr QRgb kSliderHotFill = 0xFF007684;
}  // namespace

ZVBoxUI* CreateSliderRow(const SliderRow& spec, SliderDragWatch& watch, ZSliderUI*& slider) {
  auto* row = new ZVBoxUI();
  row->setFixedHeight(84);
  row->SetPadding(39, 0, 39, 0);
  row->SetBkColor(OpaqueColor(GetColor("ParagraphBK")));
  row->radiusX = row->radiusY = 10;
  auto* line = new ZHBoxUI();
  line->setFixedHeight(50);
  line->SetPadding(7, 0, 7, 0);
  // The caption holds non-ASCII text and needs fromUtf8; the object names are plain ASCII, so
  // QLatin1String is enough for them.
  ZLabelUI* title = CreateLabel(QString(), QString::fromUtf8(spec.caption), GetColor("Text"), 3, 0, 0);
  title->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  line->Add(title);
  ZLabelUI* label = CreateLabel(QLatin1String(spec.labelName), QLatin1String(spec.firstText), GetColor("Text"), 3, 0, 0);
  label->textOption.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->Add(label);
  row->Add(line);
  slider = new ZSliderUI(0, true);
  slider->setObjectName(QLatin1String(spec.sliderName));
  slider->setFixedHeight(14);
  slider->minimum = spec.minimum;
  slider->maximum = spec.maximum;
  slider->tickCount = 4;
  slider->SetBkColor(OpaqueColor(GetColor("SliderBK")));
  slider->trackColor = OpaqueColor(GetColor("Color_Norvi"));
  slider->trackHotColor = OpaqueColor(kSliderHotFill);
  slider->trackInset = {8, 6, 8, 6};
  slider->thumbWidth = slider->thumbHeight = 12;
  slider->SetThumbImage(LoadSkinImage(QStringLiteral("dot_normal.png")));
  slider->SetThumbHotImage(LoadSkinImage(QStringLiteral("dot_hot.png")));
  slider->installEventFilter(&watch);
  row->Add(slider);
  return row;
}

bool SliderDragWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) m_Held = true;
  else if (event->type() == QEvent::MouseButtonRelease) m_Held = false;
  // The base filter returns false, so the slider still gets the press or release after m_Held has
  // been set.
  return QObject::eventFilter(watched, event);
}

}  // namespace penpanel
