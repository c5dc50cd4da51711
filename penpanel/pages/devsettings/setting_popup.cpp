#include "penpanel/pages/devsettings/setting_popup.h"

#include "penpanel/base/color_table.h"
#include "penpanel/base/text_window.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace penpanel {

namespace {

constexpr int kWidth = 370;
constexpr int kHeight = 578;
constexpr QRgb kHotFill = 0xFF007684;

QColor Named(const char* name) { return OpaqueColor(GetColor(name)); }

}  // namespace

ZSettingPopup::ZSettingPopup(const QString& objectName, QWidget& owner) : ZControlUI(nullptr), m_Owner(&owner) {
  setObjectName(objectName);
  SetUpPopup(this, PopupKind::kPopup);
  setFocusPolicy(Qt::ClickFocus);
  setFixedSize(kWidth, kHeight);
  SetWidgetBkColor(this, Qt::transparent);
}

ZVBoxUI* ZSettingPopup::CreateFrame(const QString& title, int bottomPadding) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* outer = new ZVBoxUI();
  outer->bkColor = Named("SettingPageBK");
  outer->radiusX = outer->radiusY = 10;
  outer->SetPadding(24, 0, 5, bottomPadding);
  SetDropShadow(outer, GetColor("Shadow"));
  layout->addWidget(outer);

  auto* titleBar = new ZHBoxUI();
  titleBar->setFixedHeight(52);
  titleBar->Add(SettingLabel(QString(), title, "Text", 25, 52));
  outer->Add(titleBar);

  m_ScrollBox = new ZVBoxUI();
  m_ScrollBox->SetVScrollEnable(true, false);
  if (m_ScrollBox->vScrollBar) m_ScrollBox->vScrollBar->keepSpace = true;
  m_ScrollBox->SetPadding(0, 0, 10, 0);
  return outer;
}

void ZSettingPopup::PlaceBesideOwner() {
  const int ownerW = m_Owner ? m_Owner->width() : 1000;
  const int ownerH = m_Owner ? m_Owner->height() : 670;
  const QPoint at(ownerW - width() - 30, (ownerH - height()) / 2 - 10);
  SetFloatPos(at.x(), at.y());
  if (parentWidget())
    move(at);
  else if (m_Owner)
    move(m_Owner->mapToGlobal(at));
}

void ZSettingPopup::DragBodyScroll(QObject* watched, QMouseEvent* event) {
  ZScrollBarUI* bar = m_ScrollBox ? m_ScrollBox->vScrollBar : nullptr;
  if (!bar) return;
  if (event->type() == QEvent::MouseButtonPress) {
    ZControlUI* control = ControlFromWidget(childAt(mapFromGlobal(event->globalPos())));
    if (!control || static_cast<QWidget*>(control) != watched) return;
    const QString cls = control->GetClassName();
    if (cls != QLatin1String("ZScrollBarUI") && cls != QLatin1String("ZSliderUI") && cls != QLatin1String("ZButton"))
      bar->BeginDrag(event);
  } else if (event->type() == QEvent::MouseButtonRelease) {
    bar->EndDrag();
  } else if (event->type() == QEvent::MouseMove) {
    bar->DragTo(event);
  }
}

ZLabelUI* SettingLabel(const QString& name, const QString& text, const char* color, int font, int height,
                       Qt::Alignment align) {
  ZLabelUI* label = CreateLabel(name, text, GetColor(color), font, 0, height);
  label->textOption = QTextOption(align | Qt::AlignVCenter);
  return label;
}

ZLabelUI* DescLabel(const QString& text, int wrap) {
  ZLabelUI* label = CreateLabel(QString(), text, GetColor("TipText"), 0, 0, 0);
  QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
  option.setWrapMode(QTextOption::WordWrap);
  label->textOption = option;
  const QSize extent = GetTextExtent(label->text, *GetFont(0));
  label->setFixedHeight(extent.height() * (extent.width() / wrap + 1));
  return label;
}

ZVBoxUI* ParagraphBox() {
  auto* box = new ZVBoxUI();
  box->bkColor = Named("ParagraphBK");
  box->radiusX = box->radiusY = 10;
  return box;
}

SwitchRow CreateSwitchRow(const QString& name, const QString& title, const QString& desc, int wrapWidth) {
  auto* row = new ZHBoxUI();
  auto* texts = new ZVBoxUI();
  texts->AddStretch();
  ZLabelUI* titleLabel = SettingLabel(QString(), title, "Text", 3, 20);
  titleLabel->setToolTip(titleLabel->text);
  texts->Add(titleLabel);
  int height = 20;
  if (!desc.isEmpty()) {
    texts->AddSpace(4);
    ZLabelUI* descLabel = DescLabel(desc, wrapWidth);
    texts->Add(descLabel);
    height += 4 + descLabel->minimumHeight();
  }
  texts->AddStretch();
  row->Add(texts);
  row->AddSpace(10);
  ZOptionUI* option = CreateOption(name, QString(), QColor(), 0, 36, 20, QString());
  option->SetNormalImageAttr(GetSkinImage(QStringLiteral("check_normal.png")), QString());
  option->SetSelectedImageAttr(GetSkinImage(QStringLiteral("check_selected.png")), QString());
  option->SetHotImageAttr(GetSkinImage(QStringLiteral("check_hot.png")), QString());
  option->SetSelectedHotImageAttr(GetSkinImage(QStringLiteral("check_selectedhot.png")), QString());
  option->margin = Edges{0, (height - 20) / 2, 0, 0};
  row->Add(option);
  row->setFixedHeight(height);
  return {row, option};
}

void StyleSlider(ZSliderUI* slider, int inset) {
  slider->bkColor = Named("SliderBK");
  slider->bkInset = Edges{inset, 6, inset, 6};
  slider->trackInset = Edges{inset, 6, inset, 6};
  slider->setFixedHeight(14);
  slider->thumbWidth = slider->thumbHeight = 12;
  slider->SetThumbImage(LoadSkinImage(QStringLiteral("dot_normal.png")));
  slider->SetThumbHotImage(LoadSkinImage(QStringLiteral("dot_hot.png")));
  slider->trackColor = Named("Color_Norvi");
  slider->trackHotColor = OpaqueColor(kHotFill);
}

}  // namespace penpanel
