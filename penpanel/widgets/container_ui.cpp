/*
 * Keeps child controls in an ordered list and gives them their geometry inside an inner client
 * widget. A child's resize, show or hide passes through an event filter that only sets a dirty
 * flag; the flag is acted on just before the next paint, while a resize of the container lays out
 * at once. Children leave the list by removal or through their own destruction. The canvas at the
 * end hands its painting to a callback.
 */
#include "penpanel/widgets/container_ui.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace penpanel {

ZContainerUI::ZContainerUI(QWidget* parent) : ZContainerUI(parent, true) {}

ZContainerUI::ZContainerUI(QWidget* parent, bool createClient) : ZControlUI(parent) {
  // Without this call m_Client stays null, and the layout below dereferences it, so such a
  // subclass must set a client or override UpdateLayout.
  if (createClient) ZContainerUI::CreateClient();
}

// Has to run before the base destructor: ~QWidget would delete the children while their destroyed
// handler still wrote to the dead m_Children.
ZContainerUI::~ZContainerUI() { RemoveAll(); }

void ZContainerUI::CreateClient() {
  m_Client = new ZControlUI(this);
  m_Client->setAttribute(Qt::WA_TranslucentBackground, true);
}

void ZContainerUI::Add(ZControlUI* child) { Insert(GetCount(), child); }

void ZContainerUI::Insert(int index, ZControlUI* child) {
  if (!child) return;
  // setParent hides the widget, so it must be shown again afterwards.
  child->setParent(m_Client);
  child->setVisible(true);
  m_Children.insert(m_Children.begin() + std::clamp(index, 0, GetCount()), Entry{child, 0});
  child->installEventFilter(this);
  // A child deleted by someone else leaves the list at once (only its address is compared).
  connect(child, &QObject::destroyed, this, [this](QObject* gone) {
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(),
                                    [gone](const Entry& e) { return static_cast<QObject*>(e.child) == gone; }),
                     m_Children.end());
  });
}

void ZContainerUI::RemoveAll() {
  std::vector<Entry> children;
  // Emptying the list first keeps handlers fired below from changing the vector being walked.
  children.swap(m_Children);
  for (const Entry& e : children) {
    e.child->removeEventFilter(this);
    e.child->setParent(nullptr);
    e.child->deleteLater();
  }
}

void ZContainerUI::Remove(QWidget* child) {
  auto it = std::find_if(m_Children.begin(), m_Children.end(), [&](const Entry& e) { return e.child == child; });
  if (it == m_Children.end()) return;
  ZControlUI* c = it->child;
  m_Children.erase(it);
  c->removeEventFilter(this);
  c->setParent(nullptr);
  // Deferred deletion lets a child be removed from inside its own event handler.
  c->deleteLater();
}

int ZContainerUI::IndexOf(QWidget* child) const {
  for (size_t i = 0; i < m_Children.size(); ++i)
    if (m_Children[i].child == child) return static_cast<int>(i);
  return -1;
}

ZControlUI* ZContainerUI::GetItem(int n) const {
  if (n < 0 || n >= GetCount()) return nullptr;
  return m_Children[n].child;
}

void ZContainerUI::SetPadding(int left, int top, int right, int bottom) {
  m_Padding = {std::abs(left), std::abs(top), std::abs(right), std::abs(bottom)};
}

bool ZContainerUI::eventFilter(QObject* watched, QEvent* e) {
  const auto type = e->type();
  // m_LayingOut keeps the resizes made by UpdateLayout from marking the layout dirty again.
  if ((type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) && !m_LayingOut) {
    if (IndexOf(qobject_cast<QWidget*>(watched)) >= 0) m_LayoutDirty = true;
  }
  return false;
}

bool ZContainerUI::event(QEvent* e) {
  if (e->type() == QEvent::Paint && m_LayoutDirty) {
    UpdateLayout();
    m_LayoutDirty = false;
  }
  return QWidget::event(e);
}

void ZContainerUI::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  UpdateLayout();
}

void ZContainerUI::UpdateLayout() {
  m_LayingOut = true;
  const int W = width(), H = height();
  // Both corners are inclusive: width 100 with padding 10 on each side spans 10 to 89, which is 80
  // pixels.
  m_Client->setGeometry(QRect(QPoint(m_Padding.left, m_Padding.top),
                              QPoint(W - 1 - m_Padding.right, H - 1 - m_Padding.bottom)));
  const int w = m_Client->width(), h = m_Client->height();
  for (const Entry& e : m_Children) {
    ZControlUI* c = e.child;
    if (c->IsVisible() && !c->IsFloat()) {
      c->setGeometry(0, 0, w, h);
      c->setAutoFillBackground(true);
    } else if (c->IsVisible()) {
      const int mw = c->GetMinWidth(), mh = c->GetMinHeight();
      int x = c->floatPos[0], y = c->floatPos[1];
      // A negative position counts from the far edge: x -10 with w 200 and mw 50 gives 139.
      if (x < 0) x = x + (w - 1) - mw;
      if (y < 0) y = y + (h - 1) - mh;
      c->setGeometry(x, y, mw, mh);
    } else {
      c->setGeometry(0, 0, 0, 0);
    }
  }
  m_LayingOut = false;
}

ZCanvasUI::ZCanvasUI() : ZControlUI(nullptr) {}

void ZCanvasUI::SetPaintCallback(PaintCallback callback, void* user) {
  m_Callback = std::move(callback);
  m_User = user;
}

void ZCanvasUI::paintEvent(QPaintEvent* e) {
  if (!m_Callback) {
    ZControlUI::paintEvent(e);
    return;
  }
  QPainter p(this);
  // The callback replaces the standard painting entirely, so background, text and border are not
  // drawn.
  m_Callback(this, &p, QRect(0, 0, width(), height()), m_User);
}

}  // namespace penpanel
