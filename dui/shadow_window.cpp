#include "dui/shadow_window.h"

#include "dui/window.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>

#include <map>

namespace Kestlib {

namespace {

bool g_initialized = false;

// Owner → its shadow; only touched on the UI thread.
std::map<QWidget*, CShadowWindow*>& Shadows() {
  static std::map<QWidget*, CShadowWindow*> map;
  return map;
}

}  // namespace

class CShadowWindow::ShadowWidget : public QWidget {
 public:
  ShadowWidget()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                             Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
  }
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
  }
};

// Turns the owner's Qt events into the messages the shadow follows.
class CShadowWindow::Follower : public QObject {
 public:
  explicit Follower(QWidget* owner) : m_owner(owner) {}
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (obj != m_owner) return false;
    auto it = Shadows().find(m_owner);
    if (it == Shadows().end()) return false;
    CShadowWindow* s = it->second;
    switch (e->type()) {
      case QEvent::Move:
        s->OwnerWindowProc(m_owner, dui::WM_MOVE, 0, 0);
        break;
      case QEvent::Resize: {
        QSize sz = static_cast<QResizeEvent*>(e)->size();
        s->OwnerWindowProc(m_owner, dui::WM_SIZE, SizeKind(), dui::MakePointLParam(QPoint(sz.width(), sz.height())));
        break;
      }
      case QEvent::WindowStateChange:
        s->OwnerWindowProc(m_owner, dui::WM_SIZE, SizeKind(),
                           dui::MakePointLParam(QPoint(m_owner->width(), m_owner->height())));
        break;
      case QEvent::Paint:
        s->OwnerWindowProc(m_owner, dui::WM_PAINT, 0, 0);
        break;
      case QEvent::Show:
        s->OwnerWindowProc(m_owner, dui::WM_SHOWWINDOW, 1, 0);
        break;
      case QEvent::Hide:
        s->OwnerWindowProc(m_owner, dui::WM_SHOWWINDOW, 0, 0);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  dui::WPARAM SizeKind() const {
    if (m_owner->isMinimized()) return dui::SIZE_MINIMIZED;
    if (m_owner->isMaximized()) return dui::SIZE_MAXIMIZED;
    return dui::SIZE_RESTORED;
  }
  QWidget* m_owner;
};

CShadowWindow::CShadowWindow(uint8_t darkness, uint8_t sharpness, int8_t size, int8_t xOffset, int8_t yOffset,
                             uint32_t color)
    : m_nDarkness(darkness), m_nSharpness(sharpness), m_nSize(size), m_nxOffset(xOffset), m_nyOffset(yOffset),
      m_Color(color) {}

CShadowWindow::~CShadowWindow() {
  for (auto it = Shadows().begin(); it != Shadows().end();) {
    if (it->second == this) {
      if (m_follower) it->first->removeEventFilter(m_follower.get());
      it = Shadows().erase(it);
    } else {
      ++it;
    }
  }
}

bool CShadowWindow::Initialize() {
  if (g_initialized) return false;
  g_initialized = true;
  return true;
}

ShadowParams CShadowWindow::Params() const {
  return ShadowParams{m_nDarkness, m_nSharpness, m_nSize, m_nxOffset, m_nyOffset, m_Color};
}

QWidget* CShadowWindow::GetShadowWindow() const { return m_hWnd.get(); }

QImage CShadowWindow::CurrentImage() const { return m_hWnd ? m_hWnd->image : QImage(); }

void CShadowWindow::Create(QWidget* owner) {
  if (!g_initialized || !owner) return;
  Shadows()[owner] = this;
  m_hWnd = std::make_unique<ShadowWidget>();
  m_hWnd->resize(1, 1);
  m_Status = kEnabled;
  Show(owner);
  m_follower = std::make_unique<Follower>(owner);
  owner->installEventFilter(m_follower.get());
  QObject::connect(owner, &QObject::destroyed, m_follower.get(), [this, owner] {
    // WM_DESTROY then WM_NCDESTROY
    m_hWnd.reset();
    Shadows().erase(owner);
  });
}

void CShadowWindow::Show(QWidget* owner) {
  m_Status &= kEnabled;
  if ((m_Status & kEnabled) && owner->isVisible()) {
    m_Status |= kParentVisible;
    if (!owner->isMinimized() && !owner->isMaximized()) m_Status |= kVisible;
  }
  if (!m_hWnd) return;
  if (m_Status & kVisible) {
    m_hWnd->show();
    Update(owner);
  } else {
    m_hWnd->hide();
  }
}

void CShadowWindow::MoveToOwner(QWidget* owner) {
  const QPoint topLeft = owner->frameGeometry().topLeft();
  m_hWnd->move(topLeft.x() + m_nxOffset - m_nSize, topLeft.y() + m_nyOffset - m_nSize);
}

void CShadowWindow::Update(QWidget* owner) {
  if (!owner || !m_hWnd) return;
  const int w = owner->width();
  const int h = owner->height();
  const int S = std::max<int>(m_nSize, 0);
  const int W = w + 2 * S;
  const int H = h + 2 * S;
  if (W <= 0 || H <= 0) return;
  QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
  img.fill(0);
  if (!m_pImage) {
    const QRegion mask = owner->mask();
    auto inside = [&mask](int x, int y) { return mask.isEmpty() || mask.contains(QPoint(x, y)); };
    std::vector<uint32_t> px = MakeShadow(Params(), w, h, inside);
    // the pixel function stores rows bottom-up
    for (int y = 0; y < H; ++y) {
      std::copy_n(px.data() + static_cast<size_t>(H - 1 - y) * static_cast<size_t>(W), W,
                  reinterpret_cast<uint32_t*>(img.scanLine(y)));
    }
  } else {
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, W, H), *m_pImage);
  }
  m_hWnd->image = img;
  MoveToOwner(owner);
  m_hWnd->resize(W, H);
  m_hWnd->update();
  // below its owner, so the part the owner covers is never drawn over it
  m_hWnd->lower();
}

void CShadowWindow::OwnerWindowProc(QWidget* owner, uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam) {
  switch (msg) {
    case dui::WM_MOVE:
      if ((m_Status & kVisible) && m_hWnd) MoveToOwner(owner);
      break;
    case dui::WM_SIZE:
      if (!(m_Status & kEnabled) || !m_hWnd) break;
      if (wParam == dui::SIZE_MAXIMIZED || wParam == dui::SIZE_MINIMIZED) {
        m_hWnd->hide();
        m_Status &= static_cast<uint8_t>(~kVisible);
      } else if (owner->isVisible()) {
        const QPoint sz = dui::PointFromLParam(lParam);
        m_Status |= kParentVisible;
        if (!(m_Status & kVisible)) {
          m_Status |= kVisible;
          Update(owner);
          m_hWnd->show();
          m_bUpdate = true;
        } else if (sz.x() > m_WndSizeW || sz.y() > m_WndSizeH) {
          m_bUpdate = true;
        } else {
          Update(owner);
        }
      }
      {
        const QPoint sz = dui::PointFromLParam(lParam);
        m_WndSizeW = static_cast<uint16_t>(sz.x());
        m_WndSizeH = static_cast<uint16_t>(sz.y());
      }
      break;
    case dui::WM_PAINT:
      if (m_bUpdate) {
        Update(owner);
        m_bUpdate = false;
      }
      break;
    case dui::WM_SHOWWINDOW:
      if (!(m_Status & kEnabled) || !m_hWnd) break;
      if (wParam) {
        m_bUpdate = true;
        Show(owner);
      } else {
        m_hWnd->hide();
        m_Status &= static_cast<uint8_t>(~(kVisible | kParentVisible));
      }
      break;
    default:
      break;
  }
}

}  // namespace Kestlib
