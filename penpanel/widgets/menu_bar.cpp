#include "penpanel/widgets/menu_bar.h"

#include "penpanel/widgets/paint_helpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace penpanel {

ZMenuBar::ZMenuBar(QWidget& window, QWidget* parent) : ZControlUI(parent), m_Window(window) {}
ZMenuBar::~ZMenuBar() = default;

void ZMenuBar::SetBkImage(std::unique_ptr<QImage> image) { m_BkImage = std::move(image); }

void ZMenuBar::SetBkImageFile(const QString& path) { m_BkImage = std::make_unique<QImage>(path); }

void ZMenuBar::showMaxRestore() {
  QWidget* p = parentWidget();
  if (!p) return;
  if (p->isMaximized()) p->showNormal();
  else p->showMaximized();
}

void ZMenuBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (m_BkImage && !m_BkImage->isNull()) p.drawImage(rect(), *m_BkImage);
  else p.fillRect(rect(), bkColor);
}

void ZMenuBar::mousePressEvent(QMouseEvent* e) {
  m_PressPos = QPoint(static_cast<int>(std::lround(e->localPos().x())), static_cast<int>(std::lround(e->localPos().y())));
  m_Pressed = true;
}

void ZMenuBar::mouseMoveEvent(QMouseEvent* e) {
  if (!m_Pressed || !dragEnabled) return;
  m_Window.move(e->globalPos() - m_PressPos);
}

void ZMenuBar::mouseReleaseEvent(QMouseEvent*) { m_Pressed = false; }

ZTabCtrl::ZTabCtrl(QWidget* parent)
    : ZControlUI(parent), m_Tabs(new QTabWidget(this)), m_Layout(new QVBoxLayout) {
  setAutoFillBackground(true);  // frameless from the control base
  m_Tabs->setDocumentMode(true);
  m_Layout->setContentsMargins(0, 0, 0, 0);
  m_Layout->addWidget(m_Tabs);
  setLayout(m_Layout);
  m_Tabs->tabBar()->hide();
}

ZTabCtrl::~ZTabCtrl() = default;

void ZTabCtrl::ShowTabBar(bool show) { m_Tabs->tabBar()->setVisible(show); }

void ZTabCtrl::SetCurSel(int index) {
  if (index >= 0 && index < m_Tabs->count()) m_Tabs->setCurrentIndex(index);
}

void ZTabCtrl::SetMargins(int left, int top, int right, int bottom) {
  m_Layout->setContentsMargins(left, top, right, bottom);
}

}  // namespace penpanel
