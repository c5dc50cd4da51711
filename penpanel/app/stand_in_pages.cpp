#include "penpanel/app/stand_in_pages.h"

#include "penpanel/app/stand_in/stand_in_util.h"
#include "penpanel/pages/keywindows/key_view_wnd.h"
#include "penpanel/pages/keywindows/mux_func_index_wnd.h"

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

  // The value overlay (parentless unless the main window made it first), the
  // dial indicator and the key view.
  if (ZShowEKeyValueDlg* overlay = ZShowEKeyValueDlg::Existing(); overlay && !overlay->parent()) delete overlay;
  delete ZMuxFuncIndexWnd::Existing();
  delete ZKeyViewWnd::Existing();
}

}  // namespace penpanel
