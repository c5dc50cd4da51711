#include "dui/window_host.h"

#include "dui/control.h"
#include "dui/hit_test.h"
#include "dui/layout.h"
#include "dui/window.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

namespace dui {

QEvent::Type PostedMessageEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

WindowHost::WindowHost(WindowImplBase& owner) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_owner(&owner) {
  setMouseTracking(true);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFocusPolicy(Qt::StrongFocus);
}

WindowHost::~WindowHost() = default;

void WindowHost::Destroy() {
  WindowImplBase* owner = m_owner;
  if (!owner) return;
  owner->HandleMessage(WM_DESTROY, 0, 0);
  m_owner = nullptr;
  hide();
  owner->OnHostDestroyed();
  deleteLater();
}

void WindowHost::MaximizeByCommand() {
  m_maximizing = true;
  showMaximized();
  m_maximizing = false;
}

bool WindowHost::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && m_owner) {
    auto* help = static_cast<QHelpEvent*>(e);
    CControlUI* c = m_owner->GetPaintManager().FindControl(help->pos());
    if (c && !c->GetToolTip().isEmpty()) QToolTip::showText(help->globalPos(), c->GetToolTip(), this);
    else QToolTip::hideText();
    return true;
  }
  return QWidget::event(e);
}

void WindowHost::paintEvent(QPaintEvent* e) {
  if (!m_owner) return;
  CControlUI* root = m_owner->GetPaintManager().GetRoot();
  if (!root) return;
  QPainter p(this);
  root->DoPaint(p, e->rect());
}

void WindowHost::resizeEvent(QResizeEvent*) {
  if (!m_owner) return;
  m_owner->GetPaintManager().SetClientSize(size());
  WPARAM kind = isMaximized() ? SIZE_MAXIMIZED : (isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED);
  m_owner->HandleMessage(WM_SIZE, kind, MakePointLParam(QPoint(width(), height())));
}

void WindowHost::moveEvent(QMoveEvent*) {
  if (m_owner) m_owner->HandleMessage(WM_MOVE, 0, MakePointLParam(pos()));
}

void WindowHost::mousePressEvent(QMouseEvent* e) {
  if (!m_owner || e->button() != Qt::LeftButton) return;
  LRESULT code = m_owner->HandleMessage(WM_NCHITTEST, 0, MakePointLParam(e->globalPos()));
  if (!m_owner) return;
  HitTestAction act = MapHitTest(code);
  if (act.action == PressAction::Move) {
    if (windowHandle()) windowHandle()->startSystemMove();
    return;
  }
  if (act.action == PressAction::Resize) {
    if (windowHandle()) windowHandle()->startSystemResize(act.edges);
    return;
  }
  if (act.action != PressAction::Client) return;
  CPaintManagerUI& pm = m_owner->GetPaintManager();
  CControlUI* c = pm.FindControl(e->pos());
  if (c && c->IsClickable() && c->IsEnabled()) {
    pm.SetCaptured(c);
    c->DoEvent({UIEventType::ButtonDown, e->pos()});
  }
}

void WindowHost::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_owner || e->button() != Qt::LeftButton) return;
  CPaintManagerUI& pm = m_owner->GetPaintManager();
  CControlUI* c = pm.GetCaptured();
  pm.SetCaptured(nullptr);
  // the click may close the window and delete the tree: nothing after this touches it
  if (c) c->DoEvent({UIEventType::ButtonUp, e->pos()});
}

void WindowHost::mouseMoveEvent(QMouseEvent* e) {
  if (!m_owner) return;
  CPaintManagerUI& pm = m_owner->GetPaintManager();
  // a control holding the mouse (a dragged scroll thumb) follows it
  if (CControlUI* captured = pm.GetCaptured()) captured->DoEvent({UIEventType::MouseMove, e->pos()});
  CControlUI* c = pm.FindControl(e->pos());
  SetHot(c && c->IsClickable() ? c : nullptr, e->pos());
}

void WindowHost::wheelEvent(QWheelEvent* e) {
  if (!m_owner) return;
  const int delta = e->angleDelta().y();
  for (CControlUI* c = m_owner->GetPaintManager().FindControl(e->position().toPoint()); c; c = c->GetParent()) {
    if (c->OnScrollWheel(delta)) break;
  }
}

void WindowHost::leaveEvent(QEvent*) { SetHot(nullptr, QPoint(-1, -1)); }

void WindowHost::SetHot(CControlUI* c, const QPoint& pt) {
  if (!m_owner) return;
  CPaintManagerUI& pm = m_owner->GetPaintManager();
  CControlUI* old = pm.GetHotControl();
  if (old == c) return;
  pm.SetHotControl(c);
  if (old) old->DoEvent({UIEventType::MouseLeave, pt});
  if (c) c->DoEvent({UIEventType::MouseEnter, pt});
}

void WindowHost::keyPressEvent(QKeyEvent* e) {
  if (!m_owner) return;
  uint32_t vk = VirtualKeyFromQt(e->key());
  if (vk) m_owner->HandleMessage(WM_KEYDOWN, vk, 0);
}

void WindowHost::closeEvent(QCloseEvent* e) {
  // the window decides: WM_CLOSE's default handling destroys it
  e->ignore();
  if (m_owner) m_owner->HandleMessage(WM_CLOSE, 0, 0);
}

void WindowHost::showEvent(QShowEvent*) {
  if (m_owner) m_owner->HandleMessage(WM_SHOWWINDOW, 1, 0);
}

void WindowHost::hideEvent(QHideEvent*) {
  if (m_owner) m_owner->HandleMessage(WM_SHOWWINDOW, 0, 0);
}

void WindowHost::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange || !m_owner || m_maximizing) return;
  // a maximise from outside (window manager) goes through the window's own handling
  if (windowState() & Qt::WindowMaximized) {
    auto* state = static_cast<QWindowStateChangeEvent*>(e);
    if (!(state->oldState() & Qt::WindowMaximized)) {
      setWindowState(windowState() & ~Qt::WindowMaximized);
      m_owner->HandleMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
  }
}

}  // namespace dui
