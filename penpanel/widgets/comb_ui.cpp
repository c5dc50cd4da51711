#include "penpanel/widgets/comb_ui.h"

#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/paint_helpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

namespace penpanel {

ZCombUI::ZCombUI(QWidget& host, QWidget* parent) : ZControlUI(parent), m_Host(&host), m_List(new ZListUI(nullptr)) {
  setFocusPolicy(Qt::WheelFocus);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  m_List->hide();
}

ZCombUI::~ZCombUI() {
  if (m_Filtering) qApp->removeEventFilter(this);
  if (!m_List) return;
  m_List->setParent(nullptr);
  m_List->close();
  delete m_List.data();
}

void ZCombUI::AddItem(QWidget* widget, int height, bool selectable) { m_List->AddItem(widget, height, selectable); }
void ZCombUI::RemoveAll() { m_List->RemoveAll(); }
QWidget* ZCombUI::GetItem(int index) const { return m_List->GetItem(index); }
int ZCombUI::GetItemIndex(QWidget* widget) const { return m_List->IndexOf(widget); }
int ZCombUI::GetCurSel() const { return m_List->GetCurSel(); }

void ZCombUI::SetCurSel(int index, bool notify) {
  if (!m_List->SetCurSel(index, notify)) return;
  if (ZControlUI* entry = ControlFromWidget(m_List->GetItem(index))) {
    text = entry->text;  // already translated by the entry
    update();
  }
  if (notify) emit ItemSelected(this, index);
}

void ZCombUI::SetDropDownOffset(int x, int y) {
  m_OffsetX = x;
  m_OffsetY = y;
}

bool ZCombUI::IsDropDownVisible() const { return m_List->isVisible(); }

void ZCombUI::ShowDropDown(bool show) {
  QWidget* target = m_Host;
  if (show && target) {
    const int listHeight = std::min(m_List->GetContentHeight(), m_List->dropMaxHeight);
    m_List->setFixedHeight(listHeight);
    m_List->setFixedWidth(m_List->dropWidth > 0 ? m_List->dropWidth : width());
    QWidget* from = parentWidget() ? parentWidget() : this;
    const QPoint origin = parentWidget() ? pos() : QPoint(0, 0);
    auto mapped = [&](int y) { return target->mapFromGlobal(from->mapToGlobal(QPoint(origin.x() + m_OffsetX, y))); };
    int y = openAbove == 1 ? origin.y() - listHeight - 2 : origin.y() + height() + m_OffsetY;
    QPoint at = mapped(y);
    if (at.y() + listHeight > target->height() - 1) at = mapped(origin.y() - listHeight - 2);
    if (m_List->parentWidget() != target) m_List->setParent(target);
    m_List->move(at);
    m_List->UpdateLayout();
    m_List->show();
    m_List->raise();
    if (!m_Filtering) qApp->installEventFilter(this);
    m_Filtering = true;
  } else if (!show) {
    m_List->setParent(nullptr);
    m_List->hide();
    if (m_Filtering) qApp->removeEventFilter(this);
    m_Filtering = false;
  }
  checked = show && m_List->isVisible();
  update();
  emit ExpandStatuChanged(this);
}

void ZCombUI::mousePressEvent(QMouseEvent* e) {
  ZControlUI::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) ShowDropDown(!IsDropDownVisible());
}

void ZCombUI::mouseReleaseEvent(QMouseEvent* e) { QWidget::mouseReleaseEvent(e); }
void ZCombUI::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); }
void ZCombUI::focusOutEvent(QFocusEvent* e) { QWidget::focusOutEvent(e); }

void ZCombUI::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  ShowDropDown(false);
}

bool ZCombUI::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    // A press travelling up to the parents comes by again; by then the list
    // is closed or the press consumed.
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint global = me->globalPos();
    if (rect().contains(mapFromGlobal(global))) return false;
    if (m_List->isVisible() && m_List->rect().contains(m_List->mapFromGlobal(global))) {
      const int index = m_List->HitTest(global);
      if (index < 0) return false;
      SetCurSel(index, true);
      return true;
    }
    if (m_List->isVisible()) ShowDropDown(false);
    return false;
  }
  if (e->type() == QEvent::Wheel) {
    auto* we = static_cast<QWheelEvent*>(e);
    return !m_List->rect().contains(m_List->mapFromGlobal(we->globalPosition().toPoint()));
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace penpanel
