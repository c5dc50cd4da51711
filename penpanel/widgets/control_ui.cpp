/*
 * Stores how a control looks and paints it from that record. Setters fill colours, text and image
 * slots; mouse events and outside code change the state, selected and checked fields, and Paint
 * picks fills, images, text colour and border from them at the next paint. A widget passes its
 * paint event through PaintTo to Paint, while a record without a widget can be painted directly.
 * Fonts and the creation hook come from one installed defaults object, which must exist before the
 * first record is built.
 */
#include "penpanel/widgets/control_ui.h"

#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cstdlib>
#include <map>

namespace penpanel {
namespace {

ServiceSlot<ZControlDefaults> g_ControlDefaults("the controls' defaults (ZControlDefaults)");

}  // namespace

ZControlDefaults::ZControlDefaults() : m_ScrollThumb(210, 213, 218) {}

ZControlDefaults::~ZControlDefaults() = default;

// All the fonts are made together on the first call, and the map owns them. Index 5 is 5 + 12 = 17
// px normal and index 26 is 26 - 9 = 17 px bold; an index outside 0 to 41 gets the 14 px normal
// font.
QFont* ZControlDefaults::Font(int index) {
  if (m_Fonts.empty()) {
    InstallFontSubstitution();
    for (int i = 0; i <= 20; ++i) m_Fonts[i] = MakeFont(kKitFontFamily, i + 12, QFont::Normal, 0);
    for (int i = 21; i <= 41; ++i) m_Fonts[i] = MakeFont(kKitFontFamily, i - 9, QFont::Bold, 0);
  }
  auto it = m_Fonts.find(index);
  return it != m_Fonts.end() ? it->second.get() : m_Fonts.at(2).get();
}

void InstallControlDefaults(ZControlDefaults* defaults) { g_ControlDefaults.Install(defaults); }

ZControlDefaults& TheControlDefaults() { return g_ControlDefaults.Get(); }

// Replaces the previous hook; records that already exist are not reported to the new one.
void SetPropertyCreateHook(PropertyCreateHook hook) { TheControlDefaults().SetCreateHook(std::move(hook)); }

// --- font cache ---

// Qt's substitution table is the toolkit's own; inserting the pair again changes nothing.
void InstallFontSubstitution() { QFont::insertSubstitution(kKitFontFamily, kKitFontSubstitute); }

std::unique_ptr<QFont> MakeFont(const QString& family, int pixelSize, int weight, int style) {
  auto font = std::make_unique<QFont>(family);
  // A pixel size, unlike a point size, does not depend on the screen's DPI.
  font->setPixelSize(pixelSize);
  font->setWeight(weight);
  font->setStyle(static_cast<QFont::Style>(style));
  return font;
}

QFont* GetFont(int index) { return TheControlDefaults().Font(index); }

// --- sProperty_UI ---

sProperty_UI::sProperty_UI(QWidget* ownerWidget) : owner(ownerWidget) {
  // The hook runs inside the base constructor, so for a widget the derived part does not exist
  // yet: GetClassName still answers "sProperty_UI" and nothing may cast the record to its final
  // class. Fields set by the hook can be overwritten by derived constructors.
  TheControlDefaults().NotifyCreated(this);
}

sProperty_UI::~sProperty_UI() { NotifyPropertyDestroyed(this); }

void sProperty_UI::Repaint() {
  if (owner) owner->update();
}

void sProperty_UI::SetText(const QString& value) {
  // The stored text is the translated one, so reading `text` back may not give the value passed
  // in.
  text = TranslateControlText(this, value);
  Repaint();
}

// Every image setter ends here. A null image empties the slot, but its placement edges stay.
// Without `repaint` the new image shows only when something else causes a paint.
void sProperty_UI::SetSlotImage(sImageSlot& slot, std::unique_ptr<QImage> image, bool repaint) {
  slot.image = std::move(image);
  if (repaint) Repaint();
}

void sProperty_UI::SetSlotFile(sImageSlot& slot, const QString& attr, bool repaint) {
  auto image = LoadImageByAttr(attr, &slot.dest, &slot.source, &slot.corner);
  SetSlotImage(slot, std::move(image), repaint);
}

void sProperty_UI::SetSlotAttr(sImageSlot& slot, const QImage& image, const QString& attr, bool repaint) {
  // Parsing has to come first, because the crop on the next line reads slot.source.
  ParseImageSlotAttr(attr, slot);
  SetSlotImage(slot, CropToSource(image, slot.source), repaint);
}

// Generates the pointer setter and the attribute setter of one slot. The file setters are written
// out below because two of them also remember their attribute string.
#define PENPANEL_SLOT_SETTERS(Name, slot, repaint)                                                  \
  void sProperty_UI::Set##Name(std::unique_ptr<QImage> image) { SetSlotImage(slot, std::move(image), repaint); } \
  void sProperty_UI::Set##Name##Attr(const QImage& image, const QString& attr) {                  \
    SetSlotAttr(slot, image, attr, repaint);                                                       \
  }

// Only the two images of the plain look ask for a repaint at once; the others belong to particular
// states and wait for the next paint.
PENPANEL_SLOT_SETTERS(NormalImage, normalImage, true)
PENPANEL_SLOT_SETTERS(BkImage, bkImage, true)
PENPANEL_SLOT_SETTERS(HotImage, hotImage, false)
PENPANEL_SLOT_SETTERS(DisabledImage, disabledImage, false)
PENPANEL_SLOT_SETTERS(SelectedImage, selectedImage, false)
PENPANEL_SLOT_SETTERS(HotBkImage, hotBkImage, false)
PENPANEL_SLOT_SETTERS(SelectedHotImage, selectedHotImage, false)
PENPANEL_SLOT_SETTERS(CheckedImage, checkedImage, false)
PENPANEL_SLOT_SETTERS(CheckedHotImage, checkedHotImage, false)
#undef PENPANEL_SLOT_SETTERS

void sProperty_UI::SetNormalImageFile(const QString& attr) {
  // Only the file setter updates this string, so after SetNormalImage or SetNormalImageAttr it
  // still holds the last file attribute.
  normalImageAttr = attr;
  SetSlotFile(normalImage, attr, true);
}
void sProperty_UI::SetBkImageFile(const QString& attr) {
  bkImageAttr = attr;
  SetSlotFile(bkImage, attr, true);
}
void sProperty_UI::SetHotImageFile(const QString& attr) { SetSlotFile(hotImage, attr, false); }
void sProperty_UI::SetDisabledImageFile(const QString& attr) { SetSlotFile(disabledImage, attr, false); }
void sProperty_UI::SetSelectedImageFile(const QString& attr) { SetSlotFile(selectedImage, attr, false); }
void sProperty_UI::SetHotBkImageFile(const QString& attr) { SetSlotFile(hotBkImage, attr, false); }
void sProperty_UI::SetSelectedHotImageFile(const QString& attr) { SetSlotFile(selectedHotImage, attr, false); }
void sProperty_UI::SetCheckedImageFile(const QString& attr) { SetSlotFile(checkedImage, attr, false); }
void sProperty_UI::SetCheckedHotImageFile(const QString& attr) { SetSlotFile(checkedHotImage, attr, false); }

// Only stores the flags; a container reads the first one at its next layout.
void sProperty_UI::SetFloat(bool floating, bool flag2, bool flag3) {
  floatFlags[0] = floating;
  floatFlags[1] = flag2;
  floatFlags[2] = flag3;
}

void sProperty_UI::SetFloatPos(int x, int y) {
  floatPos[0] = x;
  floatPos[1] = y;
  // The move uses x and y literally. A negative value is turned into a distance from the far edge
  // only when the container lays out its children.
  if (owner) owner->move(x, y);
}

QString sProperty_UI::GetUserString(const QString& key) const {
  auto it = userStrings.find(key);
  return it == userStrings.end() ? QString() : it.value();
}

void sProperty_UI::SetUserString(const QString& key, const QString& value) { userStrings.insert(key, value); }

// Takes ownership and ignores null. Names may repeat, and the order of adding is the order of
// painting. No repaint is requested.
void sProperty_UI::AddIconItem(std::unique_ptr<sIconItem> item, const QString& name) {
  if (!item) return;
  item->name = name;
  iconItems.push_back(std::move(item));
}

// The pointers still belong to the record and become invalid once their items are removed or
// cleared.
std::vector<sIconItem*> sProperty_UI::FindIconItems(const QString& name) const {
  std::vector<sIconItem*> out;
  for (const auto& item : iconItems)
    if (item->name == name) out.push_back(item.get());
  return out;
}

// Splits the list in two, keeping the order in both, and passes the matches to the caller. For
// items a, b, a and the name a it returns two items and keeps b; ignoring the result destroys the
// two.
std::vector<std::unique_ptr<sIconItem>> sProperty_UI::RemoveIconItems(const QString& name) {
  std::vector<std::unique_ptr<sIconItem>> out;
  std::vector<std::unique_ptr<sIconItem>> kept;
  for (auto& item : iconItems) (item->name == name ? out : kept).push_back(std::move(item));
  iconItems = std::move(kept);
  return out;
}

void sProperty_UI::ClearIconItems() { iconItems.clear(); }

// An invalid colour means "not set" and falls back to a more general one. Selection comes first: a
// selected record never uses the hot or disabled text colour, and when hot it tries
// selectedHotTextColor, then selectedTextColor, then textColor.
QColor sProperty_UI::GetStateTextColor() const {
  QColor color = textColor;
  const bool hot = state == 1;
  if (selected) {
    if (hot && selectedHotTextColor.isValid()) color = selectedHotTextColor;
    else if (selectedTextColor.isValid()) color = selectedTextColor;
  } else {
    if (hot && hotTextColor.isValid()) color = hotTextColor;
    if (state == 2 && disabledTextColor.isValid()) color = disabledTextColor;
  }
  return color;
}

void sProperty_UI::FillBackground(QPainter* p, const QColor& color, int left, int top, int right, int bottom) {
  // Callers pass optional colours unchecked; an unset one paints nothing.
  if (!color.isValid()) return;
  p->save();
  p->setPen(QColor(Qt::transparent));
  p->setRenderHint(QPainter::Antialiasing, true);
  if (radiusX > 0 || radiusY > 0) {
    p->setBrush(QBrush(color, Qt::SolidPattern));
    // The rounded form ignores bkInset; only the plain rectangle below applies it.
    p->drawRoundedRect(QRectF(left + 1, top + 1, right - left - 1, bottom - top - 1), std::max(radiusX, 0),
                       std::max(radiusY, 0), Qt::AbsoluteSize);
  } else {
    const QPoint tl(left + bkInset.left, top + bkInset.top);
    // Right and bottom insets count by magnitude, while left and top keep their sign. With insets
    // of 5, a span of 0 to 99 becomes 5 to 94.
    const QPoint br(right - std::abs(bkInset.right), bottom - std::abs(bkInset.bottom));
    p->fillRect(QRect(tl, br), color);
  }
  p->restore();
}

void sProperty_UI::PaintImageSlot(QPainter* p, const QRect& rect, const sImageSlot& slot) {
  if (!slot.image) return;
  DrawImageInto(p, CalcImageDestRect(rect, slot.dest), *slot.image, slot.corner);
}

// Paints from back to front: base fill, plain or disabled images, state fill and images, text,
// border, icon items. The state fill goes over bkColor, so a translucent hot colour blends with
// it. When several flags are set, selected wins over checked, and checked over hot.
void sProperty_UI::Paint(QPainter* p, int left, int top, int right, int bottom) {
  const QRect rect(QPoint(left, top), QPoint(right, bottom));
  // Paints the first slot of the list that holds an image.
  auto first = [&](std::initializer_list<const sImageSlot*> order) {
    for (const sImageSlot* s : order)
      if (s->image) {
        PaintImageSlot(p, rect, *s);
        return;
      }
  };
  const bool hot = state == 1;

  FillBackground(p, bkColor, left, top, right, bottom);
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  // This branch follows the widget's real enabled state, not `state == 2`, which is handled
  // further down. A disabled widget without a disabled image falls through to the plain look.
  if (disabledImage.image && owner && owner->testAttribute(Qt::WA_Disabled)) {
    PaintImageSlot(p, rect, disabledImage);
  } else if (!selected && !checked && state == 0) {
    PaintImageSlot(p, rect, bkImage);
    PaintImageSlot(p, rect, normalImage);
  }
  p->setRenderHint(QPainter::SmoothPixmapTransform, true);

  if (selected && hot) {
    // Each layer falls back on its own: with just a selected and a normal image set, a selected
    // hot control shows the selected image over selectedBkColor.
    FillBackground(p, selectedHotBkColor.isValid() ? selectedHotBkColor : selectedBkColor, left, top, right, bottom);
    first({&hotBkImage, &bkImage});
    first({&selectedHotImage, &selectedImage, &hotImage, &normalImage});
  } else if (selected) {
    FillBackground(p, selectedBkColor, left, top, right, bottom);
    first({&selectedImage, &normalImage});
  } else if (checked && hot) {
    first({&hotBkImage, &bkImage});
    first({&checkedHotImage, &checkedImage, &hotImage, &normalImage});
  } else if (checked) {
    PaintImageSlot(p, rect, bkImage);
    first({&checkedImage, &normalImage});
  } else if (hot) {
    FillBackground(p, hotBkColor, left, top, right, bottom);
    first({&hotBkImage, &bkImage});
    first({&hotImage, &normalImage});
  } else if (state == 2) {
    first({&disabledImage, &normalImage});
  }

  PaintText(p, left, top, right, bottom);
  PaintBorder(p, left, top, right, bottom);
  // Drawn last, so icon items cover both text and border.
  for (const auto& item : iconItems) item->Paint(p, rect);
}

void sProperty_UI::PaintText(QPainter* p, int left, int top, int right, int bottom) {
  if (text.isEmpty()) return;
  p->save();
  QFont* font = GetFont(fontIndex);
  p->setFont(*font);
  p->setPen(GetStateTextColor());
  p->setBackgroundMode(Qt::TransparentMode);

  if (!textPadding.IsZero()) {
    const int l0 = left, t0 = top;
    left += textPadding.left;
    top += textPadding.top;
    const int r = right - std::abs(textPadding.right) - 1;
    // Right padding that would push the edge to or past the original left is dropped. For left 0
    // and padding 10, right 99 becomes 88, but right 8 would give -3 and so becomes 7. Negative
    // padding counts by magnitude and is never dropped. The bottom edge follows the same rule.
    right = (textPadding.right >= 0 && r <= l0) ? right - 1 : r;
    const int b = bottom - std::abs(textPadding.bottom) - 1;
    bottom = (textPadding.bottom >= 0 && b <= t0) ? bottom - 1 : b;
  }

  const QFontMetrics fm(*font);
  if (rotation != 0) {
    // Rotated text turns about the centre of the box. Qt rotates clockwise for positive angles, so
    // the minus sign makes a positive `rotation` turn counter-clockwise. The baseline passes
    // through the centre, and neither eliding nor textOption applies.
    p->translate((left + right) / 2, (top + bottom) / 2);
    p->rotate(-rotation);
    p->drawText(QPoint(-fm.horizontalAdvance(text) / 2, 0), text);
  } else {
    const int width = right - left + 1;
    const QRectF rect(left, top, right - left + 1, bottom - top + 1);
    if (elide && fm.horizontalAdvance(text) > width) {
      p->drawText(rect, int(textOption.alignment()) | Qt::TextSingleLine, fm.elidedText(text, Qt::ElideRight, width));
    } else if (bottom - top + 1 < 2 * fm.height()) {
      // A box lower than two lines gets elided text even when `elide` is off. With a font height
      // of 16, a box 31 high takes this path, while one 32 high gets the full text laid out by
      // textOption.
      p->drawText(rect, fm.elidedText(text, Qt::ElideRight, width), textOption);
    } else {
      p->drawText(rect, text, textOption);
    }
  }
  p->restore();
}

// Hot colour wins over selected, and selected over plain; an unset colour passes the choice on,
// and with none set there is no border.
void sProperty_UI::PaintBorder(QPainter* p, int left, int top, int right, int bottom) {
  if (borderWidth.IsZero()) return;
  QColor color;
  if (state == 1 && hotBorderColor.isValid()) color = hotBorderColor;
  else if (selected && selectedBorderColor.isValid()) color = selectedBorderColor;
  else if (borderColor.isValid()) color = borderColor;
  else return;

  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  if (radiusX > 0 || radiusY > 0) {
    // A rounded outline is one stroke, so the top width serves for all four sides.
    p->setPen(QPen(color, borderWidth.top, Qt::SolidLine));
    p->setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    p->drawRoundedRect(QRectF(left + 1, top + 1, right - left - 1, bottom - top - 1), std::max(radiusX, 0),
                       std::max(radiusY, 0), Qt::AbsoluteSize);
  } else {
    auto line = [&](int width, int x1, int y1, int x2, int y2) {
      // Needed because Qt draws a pen of width 0 as a one-pixel line, so a side without a border
      // would still show.
      if (width <= 0) return;
      p->setPen(QPen(color, width, Qt::SolidLine));
      p->drawLine(x1, y1, x2, y2);
    };
    line(borderWidth.left, left + 1, top + 1, left + 1, bottom - 1);
    line(borderWidth.right, right - 1, top + 1, right - 1, bottom - 1);
    line(borderWidth.top, left + 1, top + 1, right - 1, top + 1);
    line(borderWidth.bottom, left + 1, bottom - 1, right - 1, bottom - 1);
  }
  p->restore();
}

// --- ZControlUI ---

// The frameless flag given at construction, which costs no reparenting.
ZControlUI::ZControlUI(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint), sProperty_UI(this) {
  setProperty("ZControlUI", QVariant::fromValue<qlonglong>(reinterpret_cast<qlonglong>(this)));
  // One shared palette: a solid transparent brush for the background role.
  static const QPalette transparent = [role = backgroundRole()] {
    // The role comes from the first control constructed and is reused for all later ones.
    QPalette pal;
    pal.setBrush(QPalette::All, role, QBrush(Qt::transparent, Qt::SolidPattern));
    return pal;
  }();
  setPalette(transparent);
  setAutoFillBackground(true);
}

ZControlUI::~ZControlUI() = default;

void ZControlUI::setVisible(bool visible) {
  // Records what was asked for, whereas QWidget::isVisible also depends on the ancestors.
  // Containers lay out by this flag, and it is set first because the base call can send Show or
  // Hide events at once.
  m_Visible = visible;
  QWidget::setVisible(visible);
  update();
}

void ZControlUI::PaintTo(QPainter* painter) {
  // Paint takes inclusive edges, so a 100 by 30 control passes 99 and 29; an empty control paints
  // nothing.
  if (width() - 1 >= 0 && height() - 1 >= 0) Paint(painter, 0, 0, width() - 1, height() - 1);
}

void ZControlUI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintTo(&painter);
}

void ZControlUI::enterEvent(QEvent* e) {
  // UpdateHoverState calls this with null, in which case the base class is skipped.
  if (e) QWidget::enterEvent(e);
  // Any other state, the disabled look included, becomes hot, and a press left over from before is
  // forgotten.
  if (state != 1) {
    state = 1;
    pressed = false;
    update();
  }
}

void ZControlUI::leaveEvent(QEvent* e) {
  if (e) QWidget::leaveEvent(e);
  if (state != 0) {
    state = 0;
    update();
  }
}

void ZControlUI::mousePressEvent(QMouseEvent* e) {
  // The base handler ignores the press, which sends it on to the parent; when it is not called,
  // the event stays accepted and stops here.
  if (m_PassMousePress && e) QWidget::mousePressEvent(e);
  pressed = true;
}

// Works out hovering from the actual cursor position, for when the control and the cursor have
// come together or apart without an ordinary enter or leave event.
void ZControlUI::UpdateHoverState(bool sendEvent) {
  const QPoint p = QCursor::pos();
  const QRect global(mapToGlobal(QPoint(0, 0)), size());
  if (global.contains(p)) {
    // Saved first, because enterEvent sets the state to 1 and the tooltip test below needs the
    // earlier value.
    const int oldState = state;
    enterEvent(nullptr);
    if (sendEvent) {
      QMouseEvent ev(QEvent::Enter, global.topLeft(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(this, &ev);
    }
    if (pressed) return;
    // Leaves a tip alone if it is already showing this text, so repeated calls do not move it
    // along with the cursor.
    if (oldState != 0 && QToolTip::isVisible() && QToolTip::text() == toolTip()) return;
    QToolTip::showText(p + QPoint(5, -5), toolTip(), this);
  } else {
    leaveEvent(nullptr);
    if (sendEvent) {
      QMouseEvent ev(QEvent::Leave, global.topLeft(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(this, &ev);
    }
  }
}

ZControlUI* ControlFromWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  // The property marks kit widgets; the cast keeps a foreign property harmless.
  if (widget->property("ZControlUI").toLongLong() == 0) return nullptr;
  return qobject_cast<ZControlUI*>(const_cast<QWidget*>(widget));
}

QString GetObjectName(const QWidget* widget) { return widget ? widget->objectName() : QString(); }

}  // namespace penpanel
