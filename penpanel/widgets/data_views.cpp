/*
 * Implements three scrolling views, a list, a grid and a tree, that create widgets only for the
 * entries in sight. Each Reload discards the current cells, measures the content, fits the
 * vertical bar and then asks the source or proxy for the widgets that fall inside the view. Moving
 * the bar or resizing the view runs Reload again, so the wheel only has to change the bar's value.
 * Cell widgets are therefore short-lived, and lasting data belongs in the source or the tree
 * items.
 */
#include "penpanel/widgets/data_views.h"

#include "penpanel/widgets/paint_helpers.h"

#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

namespace penpanel {
namespace {

// This strip stays free at the right even while the bar is hidden, so rows keep their width when
// it appears.
constexpr int kBarRoom = 20;
constexpr int kWheelStep = 15;

// The header and both bars of a view start hidden, kBarRoom thick.
void HideViewBars(QWidget* header, QScrollBar* hbar, QScrollBar* vbar) {
  header->setFixedHeight(kBarRoom);
  header->hide();
  hbar->setFixedHeight(kBarRoom);
  hbar->hide();
  vbar->setFixedWidth(kBarRoom);
  vbar->hide();
}

// The shared wheel rule of the views: 15 px per event within the bar's range;
// a view without its bar leaves the wheel to its parent.
void WheelScroll(QScrollBar* bar, QWheelEvent* e) {
  if (bar->isHidden()) {
    e->ignore();
    return;
  }
  // The closing event of a touch gesture must not add another step.
  if (e->phase() == Qt::ScrollEnd) return;
  const int dy = e->angleDelta().y();
  // Only the sign of the delta counts, so a delta of 8 moves as far as one of 120. Setting the
  // value triggers the reload through valueChanged.
  if (dy < 0) bar->setValue(std::min(bar->maximum(), bar->value() + kWheelStep));
  else if (dy > 0) bar->setValue(std::max(bar->minimum(), bar->value() - kWheelStep));
}

// Content taller than the view shows the bar over `where` with the range
// 0..max; else the bar goes back to the top and hides. No scroll signal.
void FitVBar(QScrollBar* bar, bool overflows, int max, const QRect& where) {
  // Changing the range or value could emit valueChanged, and that would start a second Reload
  // inside the one running.
  const QSignalBlocker block(bar);
  if (overflows) {
    // setRange also pulls the current value into range: a position of 300 becomes 200 when max
    // shrinks to 200.
    bar->setRange(0, max);
    bar->setGeometry(where);
    bar->show();
  } else {
    bar->setValue(0);
    bar->hide();
  }
}

// Tests isHidden rather than isVisible, so a bar already switched on counts even before its view
// is on screen.
int ScrollOf(const QScrollBar* bar) { return bar->isHidden() ? 0 : bar->value(); }

}  // namespace

// --- ZListView ---

ZListView::ZListView(QWidget* parent, ZListViewDataSource* source)
    : QWidget(parent), m_Source(source), m_VBar(new QScrollBar(Qt::Vertical, this)) {
  connect(m_VBar, &QScrollBar::valueChanged, this, &ZListView::OnVScroll);
  m_VBar->hide();
}

// Scrolling keeps the existing header; a resize rebuilds it.
void ZListView::OnVScroll() { Reload(false); }

void ZListView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Reload(true);
}

void ZListView::Reload(bool rebuildHeader) {
  if (!m_Source) return;
  const int hh = m_Source->HeaderHeight();
  if (!m_Header || rebuildHeader) {
    // The view deletes the header it was given, so HeaderWidget has to hand over a new widget on
    // each call.
    delete m_Header;
    m_Header = m_Source->HeaderWidget();
    if (m_Header) {
      m_Header->setParent(this);
      m_Header->setGeometry(0, 0, width(), hh);
      m_Header->show();
    }
  }
  // The cells are deleted together with their parent, so a cell pointer from an earlier lookup is
  // invalid after any Reload.
  delete m_Client;
  m_Client = new QWidget(this);
  SetWidgetBkColor(m_Client, Qt::white);
  const int clientTop = m_Header ? hh : 0;
  m_Client->setGeometry(0, clientTop, std::max(0, width() - kBarRoom), std::max(0, height() - clientTop));
  const int rows = m_Source->RowCount();
  std::vector<int> heights(rows);
  int total = 0;
  // Heights are asked for once per row, so the total and the placement below cannot disagree.
  for (int i = 0; i < rows; ++i) total += heights[i] = m_Source->RowHeight(i);
  const int view = m_Client->height();
  FitVBar(m_VBar, total > view, total - view, QRect(width() - kBarRoom, clientTop, kBarRoom, view));
  const int scroll = ScrollOf(m_VBar);
  int top = 0;
  for (int i = 0; i < rows; ++i) {
    const int h = heights[i];
    // True for a row with at least one pixel in sight. With rows of 40, scroll 50 and view 100,
    // row 0 ends at 40 and is skipped, row 1 is placed at -10, and row 4, starting at 160, is left
    // out.
    if (top + h > scroll && top < scroll + view) {
      if (ZListCell* cell = m_Source->CellForRow(i)) {
        cell->row = i;
        cell->setParent(m_Client);
        cell->setFixedHeight(h);
        cell->setAutoFillBackground(true);
        cell->setGeometry(0, top - scroll, m_Client->width(), h);
        cell->show();
      }
    }
    top += h;
  }
  m_Client->show();
}

// Searches only the cells built by the last Reload, so a row scrolled out of sight gives null even
// though the source has it.
ZListCell* ZListView::FindCellByRow(int row) const {
  if (!m_Client) return nullptr;
  for (ZListCell* cell : m_Client->findChildren<ZListCell*>(QString(), Qt::FindDirectChildrenOnly))
    if (cell->row == row) return cell;
  return nullptr;
}

ZListCell* ZListView::FindCellById(qint64 id) const {
  if (!m_Client) return nullptr;
  // Reload fills in `row` but not `id`, so the match relies on the id the cell already carries.
  for (ZListCell* cell : m_Client->findChildren<ZListCell*>(QString(), Qt::FindDirectChildrenOnly))
    if (cell->id == id) return cell;
  return nullptr;
}

void ZListView::wheelEvent(QWheelEvent* e) { WheelScroll(m_VBar, e); }

// --- ZFlowView ---

ZFlowView::ZFlowView(QWidget* parent)
    : ZControlUI(parent),
      m_Client(new QWidget(this)),
      m_Header(new QWidget(this)),
      m_HBar(new QScrollBar(Qt::Horizontal, this)),
      m_VBar(new QScrollBar(Qt::Vertical, this)) {
  HideViewBars(m_Header, m_HBar, m_VBar);
  connect(m_VBar, &QScrollBar::valueChanged, this, &ZFlowView::OnVScroll);
}

void ZFlowView::OnVScroll() { Reload(); }

void ZFlowView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Reload();
}

void ZFlowView::Reload() {
  // Clearing comes before the source check, so a view without a source ends up empty.
  DeleteChildWidgets(m_Client);
  m_Client->setGeometry(0, 0, std::max(0, width() - kBarRoom), height());
  if (!m_Source) return;
  QSize cell = m_Source->CellSize();
  if (cell.width() <= 0) cell.setWidth(30);
  if (cell.height() <= 0) cell.setHeight(30);
  const int count = m_Source->CellCount();
  // At least one column, since the divisions below would otherwise be by zero in a narrow view. A
  // client 310 wide with cells of 30 and spacing 5 gives 310 / 35 = 8.
  const int columns = std::max(1, m_Client->width() / (cell.width() + hSpacing));
  const int rows = count / columns;
  const int content = rows * (cell.height() + vSpacing);
  FitVBar(m_VBar, m_Client->height() < content, content + 2 * cell.height() - m_Client->height(),
          QRect(width() - kBarRoom, 0, kBarRoom, height()));
  const int scroll = ScrollOf(m_VBar);
  const int rowHeight = cell.height() + vSpacing;
  for (int i = 0; i < count; ++i) {
    // Cells fill row by row: with 8 columns, index 10 lands in row 1, column 2.
    const int row = i / columns, col = i % columns;
    const int y = row * rowHeight - scroll;
    // Cells fully above or below the view are never requested from the source.
    if (y + cell.height() <= 0 || y >= m_Client->height()) continue;
    QWidget* w = m_Source->CellAt(i);
    if (!w) continue;
    w->setParent(m_Client);
    w->setFixedSize(cell);
    w->move(col * (cell.width() + hSpacing), y);
    w->show();
  }
}

void ZFlowView::wheelEvent(QWheelEvent* e) { WheelScroll(m_VBar, e); }

// --- ZTreeView ---

ZTreeViewItem::ZTreeViewItem() : id(reinterpret_cast<qint64>(this)) {}

ZTreeViewItem* ZTreeViewItem::AddChild(const QVariant& v) {
  children.push_back(std::make_unique<ZTreeViewItem>());
  children.back()->value = v;
  children.back()->parent = this;
  // The item is held by unique_ptr, so this pointer stays valid while the vector grows.
  return children.back().get();
}

QWidget* ZTreeViewProxy::MakeRowWidget(ZTreeViewItem* item) { return new QLabel(item->value.toString()); }

ZTreeView::ZTreeView(QWidget* parent)
    : QWidget(parent),
      m_Header(new QWidget(this)),
      m_Client(new QWidget(this)),
      m_HBar(new QScrollBar(Qt::Horizontal, this)),
      m_VBar(new QScrollBar(Qt::Vertical, this)) {
  HideViewBars(m_Header, m_HBar, m_VBar);
  connect(m_VBar, &QScrollBar::valueChanged, this, &ZTreeView::OnVScroll);
}

ZTreeView::~ZTreeView() = default;

ZTreeViewItem* ZTreeView::AddItem(const QVariant& v) {
  m_Items.push_back(std::make_unique<ZTreeViewItem>());
  m_Items.back()->value = v;
  return m_Items.back().get();
}

// Searches depth first, collapsed branches included, and returns null if nothing matches. The
// std::function gives the lambda a name by which to call itself.
ZTreeViewItem* ZTreeView::FindItem(qint64 id) const {
  std::function<ZTreeViewItem*(const std::vector<std::unique_ptr<ZTreeViewItem>>&)> find =
      [&](const std::vector<std::unique_ptr<ZTreeViewItem>>& items) -> ZTreeViewItem* {
    for (const auto& item : items) {
      if (item->id == id) return item.get();
      if (ZTreeViewItem* found = find(item->children)) return found;
    }
    return nullptr;
  };
  return find(m_Items);
}

void ZTreeView::DeleteItem(ZTreeViewItem* item) {
  if (!item) return;
  auto& list = item->parent ? item->parent->children : m_Items;
  // Erasing the entry destroys the item with its whole subtree, so pointers to its descendants die
  // too. The rows on screen stay until the next Reload.
  std::erase_if(list, [&](const std::unique_ptr<ZTreeViewItem>& p) { return p.get() == item; });
}

void ZTreeView::OnVScroll() { Reload(); }

void ZTreeView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Reload();
}

void ZTreeView::Reload() {
  DeleteChildWidgets(m_Client);
  m_Client->setGeometry(0, 0, std::max(0, width() - kBarRoom), height());
  m_Proxy->FillHeader(m_Header);
  int total = 0;
  std::function<void(const std::vector<std::unique_ptr<ZTreeViewItem>>&)> sum = [&](const auto& items) {
    for (const auto& item : items) {
      total += item->rowHeight;
      // Children of a collapsed item take no height, just as they get no row below.
      if (item->expanded) sum(item->children);
    }
  };
  sum(m_Items);
  const int view = m_Client->height();
  // The extra 50 lets the view scroll past the last row: total 500 and view 300 give a maximum of
  // 250.
  FitVBar(m_VBar, view < total, total - view + 50, QRect(width() - kBarRoom, 0, kBarRoom, height()));
  const int scroll = ScrollOf(m_VBar);
  int top = 0;
  bool below = false;
  std::function<void(const std::vector<std::unique_ptr<ZTreeViewItem>>&, int)> place = [&](const auto& items, int x) {
    for (const auto& item : items) {
      // Rows only go downwards, so after the first one below the view every later one is below
      // too; the flag also ends the loops of the enclosing levels.
      if (below) return;
      const int y = top - scroll;
      if (y >= view) {
        below = true;
        return;
      }
      if (y + item->rowHeight > 0) {
        QWidget* row = m_Proxy->MakeRowWidget(item.get());
        // A null from the proxy still gets a blank row.
        if (!row) row = new QWidget;
        row->setParent(m_Client);
        row->setGeometry(x, y, std::max(0, m_Client->width() - x), item->rowHeight);
        row->show();
      }
      // Advances for rows above the view as well, since the positions of later rows depend on it.
      top += item->rowHeight;
      // Each level is indented by 20 pixels, so the levels start at x 3, 23, 43 and so on.
      if (item->expanded) place(item->children, x + 20);
    }
  };
  place(m_Items, 3);
}

}  // namespace penpanel
