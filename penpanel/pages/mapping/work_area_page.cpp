#include "penpanel/pages/mapping/work_area_page.h"

#include "penpanel/pages/mapping/screen_mapping_ui.h"

#include <QVBoxLayout>

namespace penpanel {

ZWorkAreaPage::ZWorkAreaPage(QWidget* parent) : QWidget(parent) {
  Register(this, &CallHandlerOnCmdMsg);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_MappingUI = new ZScreenMappingUI(this);
  layout->addWidget(m_MappingUI);
}

ZWorkAreaPage::~ZWorkAreaPage() { Unregister(this); }

void ZWorkAreaPage::OnCmdMsg(QString, const CmdMsgParam&) {}
bool ZWorkAreaPage::eventFilter(QObject* watched, QEvent* e) { return QWidget::eventFilter(watched, e); }
void ZWorkAreaPage::OnSelectChanged(ZOptionUI*) {}
void ZWorkAreaPage::OnItemSelected(ZCombUI*, int) {}
void ZWorkAreaPage::OnScreenResized(int) {}
void ZWorkAreaPage::OnScreenCountChanged(int) {}
void ZWorkAreaPage::OnLogicalDotsPerInchChanged(double) {}

}  // namespace penpanel
