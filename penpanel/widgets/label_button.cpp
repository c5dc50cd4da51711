#include "penpanel/widgets/label_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace penpanel {
namespace {

template <class T>
T* MakeTextControl(const QString& name, const QString& text, QRgb textColor, int fontIndex, int width, int height) {
  auto* c = new T(nullptr);
  c->setObjectName(name);
  c->SetText(text);
  c->textColor = OpaqueColor(textColor);
  c->fontIndex = fontIndex;
  if (width > 0) c->setFixedWidth(width);
  if (height > 0) c->setFixedHeight(height);
  return c;
}

}  // namespace

ZLabelUI::ZLabelUI(QWidget* parent) : ZControlUI(parent) { setAttribute(Qt::WA_TranslucentBackground, true); }

void ZLabelUI::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(&p);
}

ZButton::ZButton(QWidget* parent) : ZControlUI(parent) {
  connect(this, &ZButton::clicked, this, &ZButton::OnClicked);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::ClickFocus);
}

void ZButton::OnClicked() { emit Clicked(this); }

void ZButton::mousePressEvent(QMouseEvent*) {
  pressed = true;
  if (!clickOnRelease) emit clicked();
}

void ZButton::mouseReleaseEvent(QMouseEvent* e) {
  QWidget::mouseReleaseEvent(e);
  if (clickOnRelease) emit clicked();
}

void ZButton::mouseDoubleClickEvent(QMouseEvent* e) {
  // QWidget's handler hands the double click to mousePressEvent again.
  QWidget::mouseDoubleClickEvent(e);
  emit DoubleClicked(this);
}

void ZButton::mouseMoveEvent(QMouseEvent* e) { e->ignore(); }

void ZButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(&p);
}

ZLabelUI* CreateLabel(const QString& name, const QString& text, QRgb textColor, int fontIndex, int width, int height) {
  return MakeTextControl<ZLabelUI>(name, text, textColor, fontIndex, width, height);
}

ZButton* CreateButton(const QString& name, const QString& text, QRgb textColor, int fontIndex, int width, int height) {
  return MakeTextControl<ZButton>(name, text, textColor, fontIndex, width, height);
}

ZButton* CreateImageButton(const QString& name, std::unique_ptr<QImage> image, int width, int height) {
  auto* b = new ZButton(nullptr);
  b->setObjectName(name);
  b->SetNormalImage(std::move(image));
  if (width > 0) b->setFixedWidth(width);
  if (height > 0) b->setFixedHeight(height);
  return b;
}

}  // namespace penpanel
