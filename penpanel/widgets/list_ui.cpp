#include "penpanel/widgets/list_ui.h"

#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/scroll_bar_ui.h"

#include <QWheelEvent>

namespace penpanel {
namespace {

constexpr int kWheelStep = 15;

void SetRect(QWidget* w, int l, int t, int r, int b) { w->setGeometry(QRect(QPoint(l, t), QPoint(r, b))); }

}  // namespace

ZListUI::ZListUI(QWidget* parent) : ZContainerUI(parent, false) {
  setAttribute(Qt::WA_TranslucentBackground, false);
  ZListUI::CreateClient();
}

ZListUI::~ZListUI() { RemoveAll(); }

void ZListUI::CreateClient() {
  m_VBar = new ZScrollBarUI(ZScrollBarUI::kVertical, this);
  connect(m_VBar, &ZScrollBarUI::ValueChanged, this, &ZListUI::OnVScroll);
  m_ListClient = new QWidget(this, Qt::FramelessWindowHint);
  m_ListClient->setAttribute(Qt::WA_TranslucentBackground, true);
  m_Header = nullptr;
}

void ZListUI::AddItem(QWidget* widget, int height, bool selectable) {
  if (!widget) return;
  widget->setFixedHeight(height);
  m_Items.push_back({widget, height, selectable});
}

ZControlUI* ZListUI::AddSpace(int height) {
  auto* space = new ZControlUI(nullptr);
  AddItem(space, height, false);
  return space;
}

void ZListUI::Remove(QWidget* widget) {
  for (auto it = m_Items.begin(); it != m_Items.end(); ++it) {
    if (it->widget != widget) continue;
    std::erase(m_Shown, widget);
    widget->setParent(nullptr);
    widget->deleteLater();
    m_Items.erase(it);
    return;
  }
}

void ZListUI::RemoveAll() {
  std::vector<Item> items;
  items.swap(m_Items);
  m_Shown.clear();
  for (const Item& item : items) {
    item.widget->setParent(nullptr);
    item.widget->deleteLater();
  }
  if (m_Header) {
    m_Header->setParent(nullptr);
    m_Header->deleteLater();
    m_Header = nullptr;
  }
}

void ZListUI::SetHeader(QWidget* widget, int height) {
  if (m_Header) {
    m_Header->close();
    m_Header->setParent(nullptr);
    m_Header->deleteLater();
  }
  m_Header = widget;
  if (!widget) return;
  widget->setParent(this);
  widget->setGeometry(0, 0, width(), height);
  widget->show();
}

QWidget* ZListUI::GetItem(int n) const {
  if (n < 0 || n >= GetItemCount()) return nullptr;
  return m_Items[n].widget;
}

int ZListUI::IndexOf(QWidget* widget) const {
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i].widget == widget) return static_cast<int>(i);
  return -1;
}

bool ZListUI::SetCurSel(int n, bool notify) {
  if (n < 0 || n >= GetItemCount() || !m_Items[n].widget) return false;
  if (!m_Items[n].selectable) return false;
  if (auto* option = qobject_cast<ZOptionUI*>(m_Items[n].widget)) option->SetSelected(true, notify);
  m_CurSel = n;
  return true;
}

bool ZListUI::IsItemSelectable(QWidget* widget) const {
  const int i = IndexOf(widget);
  return i >= 0 && m_Items[i].selectable;
}

int ZListUI::HitTest(QPoint global) const {
  if (!rect().contains(mapFromGlobal(global))) return -1;
  // Entries out of view keep their last geometry, so only shown ones count.
  for (QWidget* w : m_Shown)
    if (w->rect().contains(w->mapFromGlobal(global))) return IndexOf(w);
  return -1;
}

int ZListUI::GetContentHeight() const {
  int total = 0;
  for (const Item& item : m_Items) total += item.height;
  return total + borderWidth.top + borderWidth.bottom + m_Padding.top + m_Padding.bottom;
}

int ZListUI::HeaderHeight() const { return m_Header ? m_Header->height() : 0; }

void ZListUI::LayoutClient() {
  const int W = width(), H = height(), hh = HeaderHeight();
  const Edges& pad = m_Padding;
  if (m_Header) SetRect(m_Header, pad.left, pad.top, W - 1 - pad.right, pad.top + hh - 1);
  // One pixel shorter than the final client.
  SetRect(m_ListClient, pad.left, pad.top + hh, W - 1 - pad.right, H - 2 - pad.bottom);
  // Only entries placed by the last layout can be showing.
  for (QWidget* w : m_Shown) w->hide();
  m_Shown.clear();
}

void ZListUI::LayoutScrollBars() {
  const int W = width(), H = height(), hh = HeaderHeight();
  const Edges& pad = m_Padding;
  if (m_Header) SetRect(m_Header, pad.left, pad.top, W - 1 - pad.right, pad.top + hh - 1);
  int vb = 0;
  if (!m_VBar->isHidden()) {
    SetRect(m_VBar, W - 21 - pad.right, pad.top + hh, W - 2 - pad.right, H - 1 - pad.bottom);
    vb = 20;
  }
  SetRect(m_ListClient, pad.left, pad.top + hh, W - 1 - pad.right - vb, H - 1 - pad.bottom);
  m_ListClient->show();
}

void ZListUI::UpdateLayout() {
  m_LayingOut = true;
  LayoutClient();
  int total = 0;
  for (const Item& item : m_Items) total += item.height;
  const int a = m_ListClient->height();
  int scroll = 0;
  if (a < total) {
    m_VBar->show();
    m_VBar->SetRange(total - a);
    scroll = m_VBar->GetValue();
  } else {
    m_VBar->hide();
  }
  LayoutScrollBars();
  const int w = m_ListClient->width(), h = m_ListClient->height();
  const int viewEnd = scroll + h;
  const int n = GetItemCount();
  if (n == 0) {
    m_LayingOut = false;
    return;
  }

  int first = 0, last = n - 1;
  if (scroll >= m_Items[0].height) {
    int end = 0;
    for (int i = 0; i < n; ++i) {
      end += m_Items[i].height;
      if (end > scroll) {
        first = i;
        break;
      }
    }
  }
  if (viewEnd < m_Items[0].height) {
    last = 0;
  } else {
    int end = m_Items[0].height;
    for (int i = 1; i < n; ++i) {
      end += m_Items[i].height;
      if (end > viewEnd) {
        last = i;
        break;
      }
    }
  }

  m_ListClient->hide();
  int top = 0;
  for (int i = 0; i < first; ++i) top += m_Items[i].height;
  for (int i = first; i <= last; ++i) {
    const Item& item = m_Items[i];
    if (item.widget->parentWidget() != m_ListClient) item.widget->setParent(m_ListClient);
    item.widget->setAutoFillBackground(true);
    item.widget->setFixedHeight(item.height);
    SetRect(item.widget, 0, top - scroll, w - 1, top - scroll + item.height - 1);
    item.widget->show();
    m_Shown.push_back(item.widget);
    top += item.height;
  }
  m_ListClient->show();
  m_LayingOut = false;
}

void ZListUI::OnVScroll(ZScrollBarUI*, int) { UpdateLayout(); }

void ZListUI::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  UpdateLayout();
  UpdateLayout();
}

void ZListUI::wheelEvent(QWheelEvent* e) {
  if (!m_VBar) {
    e->ignore();
    return;
  }
  m_VBar->ScrollByWheel(e, kWheelStep);
}

}  // namespace penpanel
