#include "penpanel/app/stand_in/ekey_value_dlg.h"

#include "penpanel/app/stand_in/stand_in_util.h"

namespace penpanel {

using namespace stand_in;

ZShowEKeyValueDlg* ZShowEKeyValueDlg::GetInstance(QWidget* parent) {
  if (!Instance<ZShowEKeyValueDlg>()) {
    Instance<ZShowEKeyValueDlg>() = new ZShowEKeyValueDlg();
    Instance<ZShowEKeyValueDlg>()->setParent(parent, Qt::Dialog);
    Instance<ZShowEKeyValueDlg>()->setModal(true);
  }
  return Instance<ZShowEKeyValueDlg>();
}

}  // namespace penpanel
