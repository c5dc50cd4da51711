#include "penpanel/widgets/box_ui.h"

#include "penpanel/widgets/scroll_bar_ui.h"

#include <QWheelEvent>

namespace penpanel {
namespace {

constexpr int kBarThickness = 10;
constexpr int kFinalBarRoom = 20;

void SetRect(QWidget* w, int l, int t, int r, int b) { w->setGeometry(QRect(QPoint(l, t), QPoint(r, b))); }

// First and last index of the entries in view [scroll, scroll + view].
std::pair<int, int> ViewWindow(const std::vector<int>& sizes, int scroll, int view) {
  const int n = static_cast<int>(sizes.size());
  if (n == 0) return {0, -1};
  int first = 0, last = n - 1;
  if (scroll >= sizes[0]) {
    int end = sizes[0];
    for (int i = 1; i < n; ++i) {
      end += sizes[i];
      if (scroll < end) {
        first = i;
        break;
      }
    }
  }
  if (scroll + view < sizes[0]) {
    last = 0;
  } else {
    int end = sizes[0];
    for (int i = 1; i < n; ++i) {
      end += sizes[i];
      if (end > scroll + view) {
        last = i;
        break;
      }
    }
  }
  return {first, last};
}

}  // namespace

ZBoxUI::ZBoxUI(QWidget* parent, bool vertical) : ZContainerUI(parent, false), m_Vertical(vertical) {
  setAttribute(Qt::WA_TranslucentBackground, false);
  ZBoxUI::CreateClient();
}

void ZBoxUI::CreateClient() {
  ZContainerUI::CreateClient();
  if (m_Vertical && !vScrollBar) {
    vScrollBar = new ZScrollBarUI(ZScrollBarUI::kVertical, this);
    connect(vScrollBar, &ZScrollBarUI::ValueChanged, this, &ZBoxUI::OnVScroll);
  } else if (!m_Vertical && !hScrollBar) {
    hScrollBar = new ZScrollBarUI(ZScrollBarUI::kHorizontal, this);
    connect(hScrollBar, &ZScrollBarUI::ValueChanged, this, &ZBoxUI::OnHScroll);
  }
}

ZControlUI* ZBoxUI::AddSpace(int n) { return InsertSpace(GetCount(), n); }

ZControlUI* ZBoxUI::InsertSpace(int index, int n) {
  auto* space = new ZControlUI(nullptr);
  if (m_Vertical) space->setFixedHeight(n);
  else space->setFixedWidth(n);
  space->setAttribute(Qt::WA_TransparentForMouseEvents);
  Insert(index, space);
  return space;
}

ZControlUI* ZVBoxUI::AddLine(QRgb color, int marginLeft, int marginRight, int height) {
  auto* line = new ZControlUI(nullptr);
  line->bkColor = QColor(qRed(color), qGreen(color), qBlue(color));
  line->setFixedHeight(height);
  line->margin = {marginLeft, 0, marginRight, 0};
  Add(line);
  return line;
}

ZControlUI* ZHBoxUI::AddLine(QRgb color, int marginTop, int marginBottom, int width) {
  auto* line = new ZControlUI(nullptr);
  line->bkColor = QColor(qRed(color), qGreen(color), qBlue(color));
  line->setFixedWidth(width);
  line->margin = {0, marginTop, 0, marginBottom};
  Add(line);
  return line;
}

void ZBoxUI::SetVScrollEnable(bool enable, bool overlay) {
  m_VScrollEnabled = enable;
  m_BarOverlay = overlay;
}

void ZBoxUI::SetHScrollEnable(bool enable, bool overlay) {
  m_HScrollEnabled = enable;
  m_BarOverlay = overlay;
}

void ZBoxUI::SetVScrollPos(int v) {
  if (vScrollBar) vScrollBar->SetValue(v, true);
}
void ZBoxUI::SetHScrollPos(int v) {
  if (hScrollBar) hScrollBar->SetValue(v, true);
}
int ZBoxUI::GetVScrollPos() const { return vScrollBar ? vScrollBar->GetValue() : 0; }
int ZBoxUI::GetHScrollPos() const { return hScrollBar ? hScrollBar->GetValue() : 0; }

int ZBoxUI::ContentLength(bool vertical) const {
  int total = 0;
  for (const Entry& e : m_Children)
    if (e.child->IsVisible() && !e.child->IsFloat()) total += vertical ? e.child->GetMinHeight() : e.child->GetMinWidth();
  return total;
}

int ZVBoxUI::GetContentHeight() const {
  return ContentLength(true) + borderWidth.top + borderWidth.bottom + m_Padding.top + m_Padding.bottom;
}

int ZHBoxUI::GetContentWidth() const {
  return ContentLength(false) + borderWidth.left + borderWidth.right + m_Padding.left + m_Padding.right;
}

bool ZBoxUI::GetChildPos(QWidget* child, int& pos) const {
  pos = 0;
  for (const Entry& e : m_Children) {
    if (!e.child->IsVisible() || e.child->IsFloat()) continue;
    if (e.child == child) return true;
    pos += m_Vertical ? e.child->GetMinHeight() : e.child->GetMinWidth();
  }
  return false;
}

bool ZBoxUI::GetChildPosByName(const QString& name, int& pos) const {
  pos = 0;
  for (const Entry& e : m_Children) {
    if (!e.child->IsVisible() || e.child->IsFloat()) continue;
    pos += m_Vertical ? e.child->GetMinHeight() : e.child->GetMinWidth();
    if (e.child->objectName() == name) return true;
  }
  return false;
}

void ZBoxUI::OnVScroll(ZScrollBarUI*, int) { UpdateLayout(); }
void ZBoxUI::OnHScroll(ZScrollBarUI*, int) { UpdateLayout(); }

bool ZBoxUI::BarPresent(const ZScrollBarUI* bar) const { return bar && (!bar->isHidden() || bar->keepSpace); }

QRect ZBoxUI::ProvisionalClient() const {
  const int v = !m_BarOverlay && BarPresent(vScrollBar) ? kBarThickness : 0;
  const int h = !m_BarOverlay && BarPresent(hScrollBar) ? kBarThickness : 0;
  return QRect(QPoint(m_Padding.left, m_Padding.top),
               QPoint(width() - 1 - m_Padding.right - v, height() - 1 - m_Padding.bottom - h));
}

void ZBoxUI::LayoutScrollBars() {
  const int W = width(), H = height();
  const Edges& pad = m_Padding;
  const int cw = W - pad.left - pad.right, ch = H - pad.top - pad.bottom;
  int hb = 0, vb = 0;
  if (BarPresent(hScrollBar)) {
    SetRect(hScrollBar, pad.left, H - 11 - pad.bottom, W - 1 - pad.right, H - 2 - pad.bottom);
    hb = kBarThickness;
  }
  if (BarPresent(vScrollBar)) {
    SetRect(vScrollBar, W - 11, pad.top, W - 2, H - pad.bottom - hb - 1);
    vb = kFinalBarRoom;
  }
  if (m_BarOverlay) SetRect(m_Client, pad.left, pad.top, pad.left + cw - 1, pad.top + ch - 1);
  else SetRect(m_Client, pad.left, pad.top, pad.left + cw - vb - 1, pad.top + ch - hb - 1);
  m_Client->show();
}

int ZBoxUI::UpdateScrollBar(int total, int length) {
  if (m_Vertical) {
    if (!vScrollBar) return 0;
    if (total > length) {
      const int range = total - length;
      vScrollBar->SetRange(range);
      int scroll = vScrollBar->GetValue();
      if (!m_VScrollEnabled) {
        vScrollBar->hide();
        return scroll;
      }
      if (range < scroll) {
        vScrollBar->SetValue(range, false);
        scroll = range;
      }
      vScrollBar->show();
      return scroll;
    }
    vScrollBar->hide();
    vScrollBar->SetValue(0, false);
    return 0;
  }
  if (!hScrollBar) return 0;
  if (total > length) {
    hScrollBar->SetRange(total - length);
    hScrollBar->setVisible(m_HScrollEnabled);
    return hScrollBar->GetValue();
  }
  hScrollBar->hide();
  return 0;
}

void ZBoxUI::UpdateLayout() {
  m_LayingOut = true;
  const QRect provisional = ProvisionalClient();

  // Measure, then share the free length among the zero-length children.
  int total = 0, zero = 0;
  for (Entry& e : m_Children) {
    ZControlUI* c = e.child;
    e.size = c->IsVisible() && !c->IsFloat() ? (m_Vertical ? c->GetMinHeight() : c->GetMinWidth()) : 0;
    if (c->IsVisible() && !c->IsFloat() && e.size == 0) ++zero;
    total += e.size;
  }
  const int L = m_Vertical ? provisional.height() : provisional.width();
  if (total < L && zero > 0) {
    const int share = (L - total) / zero;
    int rest = (L - total) % zero;
    for (Entry& e : m_Children) {
      ZControlUI* c = e.child;
      if (!c->IsVisible() || c->IsFloat() || (m_Vertical ? c->GetMinHeight() : c->GetMinWidth()) != 0) continue;
      e.size = share + (rest > 0 ? 1 : 0);
      if (rest > 0) --rest;
    }
  }

  const int scroll = UpdateScrollBar(total, L);
  LayoutScrollBars();
  PlaceChildren(scroll);
  m_LayingOut = false;
}

void ZBoxUI::PlaceChildren(int scroll) {
  const int cw = m_Client->width(), ch = m_Client->height();
  const int view = m_Vertical ? ch : cw;
  std::vector<int> sizes;
  sizes.reserve(m_Children.size());
  for (const Entry& e : m_Children) sizes.push_back(e.size);
  const auto [first, last] = ViewWindow(sizes, scroll, view);

  int pos = 0;
  for (int i = 0; i < first && i < static_cast<int>(m_Children.size()); ++i)
    if (!m_Children[i].child->IsFloat()) pos += m_Children[i].size;

  for (int i = 0; i < static_cast<int>(m_Children.size()); ++i) {
    ZControlUI* c = m_Children[i].child;
    const int s = m_Children[i].size;
    if (c->IsFloat()) {
      if (!c->IsVisible()) continue;
      const int mw = c->GetMinWidth() ? c->GetMinWidth() : cw;
      const int mh = c->GetMinHeight() ? c->GetMinHeight() : ch;
      int x = c->floatPos[0], y = c->floatPos[1];
      if (x < 0) x = x + (cw - 1) - mw;
      if (y < 0) y = y + (ch - 1) - mh;
      c->setGeometry(x, y, mw, mh);
      continue;
    }
    if (!c->IsVisible() || i < first || i > last) {
      c->setGeometry(kOffPage, kOffPage, 0, 0);
      continue;
    }
    if (m_Vertical) {
      const int w = c->GetMinWidth() ? c->GetMinWidth() : cw;
      SetRect(c, c->margin.left, pos - scroll, w - c->margin.right - 1, pos - scroll + s - 1);
    } else {
      const int mh = c->GetMinHeight();
      int top, h;
      if (mh == 0) {
        top = c->margin.top;
        h = ch - c->margin.top - c->margin.bottom;
      } else {
        h = mh;
        if (c->margin.top > 0) top = c->margin.top;
        else top = c->margin.bottom > 0 ? ch - c->margin.bottom - mh : 0;
      }
      c->setGeometry(pos - scroll, top, s, h);
    }
    pos += s;
  }
}

void ZBoxUI::wheelEvent(QWheelEvent* e) {
  if (!vScrollBar || vScrollBar->isHidden()) {
    e->ignore();
    return;
  }
  vScrollBar->ScrollByWheel(e, m_WheelStep);
}

}  // namespace penpanel
