#pragma once
// Helpers of the toolkit tests: the offscreen application with the kit's
// font, the fixture giving each test the kit's own services (skin look-up,
// controls' defaults, option groups), rendering a widget into an image, and
// colour probes.

#include "penpanel/base/tests/qt_app_env.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace penpanel_test {

class WidgetEnvironment : public QtAppEnvironment {
 public:
  void SetUp() override {
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "0");
    QtAppEnvironment::SetUp();
  }
};

// The kit's own services, in the application's order.
struct KitState {
  penpanel::InstalledSkinLookup skin;
  penpanel::InstalledControlDefaults controls;
  penpanel::InstalledOptionGroups optionGroups;
};

// Each test has the base state and the kit's services of its own.
class WidgetTest : public BaseTest {
 protected:
  ~WidgetTest() override { DeleteDeferred(); }

 private:
  KitState m_Kit;
};

// The widget as it paints itself, over a transparent background.
inline QImage Render(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

inline QRgb Px(const QImage& image, int x, int y) { return image.pixel(x, y); }
inline QRgb Opaque(QColor c) { return c.rgba(); }

// A small fixture picture: `color` inside, `corner` in the w x h corners.
inline QImage Fixture(int w, int h, QColor color, QColor corner = QColor(), int c = 0) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  if (corner.isValid() && c > 0) {
    QPainter p(&image);
    for (QPoint at : {QPoint(0, 0), QPoint(w - c, 0), QPoint(0, h - c), QPoint(w - c, h - c)})
      p.fillRect(QRect(at, QSize(c, c)), corner);
  }
  return image;
}

}  // namespace penpanel_test
