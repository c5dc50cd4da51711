/*
 * Builds a page without margins around a tab control whose bar stays hidden and whose one tab is
 * the pen button page. The log and owner references are kept just to be passed on to that page.
 */
#include "penpanel/pages/pen/digital_pen_page.h"

#include "penpanel/pages/pen/pen_shortcut_page.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/qt_boxes.h"

#include <QTabWidget>

namespace penpanel {

ZDigitalPenPage::ZDigitalPenPage(ZLogFile& log, QWidget& owner, QWidget* parent)
    : QWidget(parent), m_Log(log), m_Owner(owner) {
  InitUI();
}

ZDigitalPenPage::~ZDigitalPenPage() = default;

void ZDigitalPenPage::InitUI() {
  auto* box = new ZVBox;
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(CreateTabCtrl(), 1);
  setLayout(box);
}

ZTabCtrl* ZDigitalPenPage::CreateTabCtrl() {
  m_TabCtrl = new ZTabCtrl;
  m_TabCtrl->ShowTabBar(false);
  m_ShortcutPage = new ZPenShortcutPage(m_Log, m_Owner);
  m_TabCtrl->GetTabWidget()->addTab(m_ShortcutPage, QStringLiteral("笔快捷键页"));
  return m_TabCtrl;
}

}  // namespace penpanel
