#include "penpanel/app/stand_in_pages.h"

#include "penpanel/app/stand_in/stand_in_util.h"

namespace penpanel {

using namespace stand_in;

void DeleteStandInWindows() {
  // The pen data window.
  delete Instance<ZPrimaryPenDataWnd>();
  Instance<ZPrimaryPenDataWnd>() = nullptr;

  // The calibration dialog.
  ZScreenCalibrateDlg::DeleteInstance();

  // The guide: a child of the main window once shown.
  if (Instance<GuidPage>() && !Instance<GuidPage>()->parent()) delete Instance<GuidPage>();
  Instance<GuidPage>() = nullptr;

  // The value dialog: a child of the main window once shown.
  if (Instance<ZShowEKeyValueDlg>() && !Instance<ZShowEKeyValueDlg>()->parent()) delete Instance<ZShowEKeyValueDlg>();
  Instance<ZShowEKeyValueDlg>() = nullptr;
}

}  // namespace penpanel
