#include "penpanel/app/stand_in_pages.h"

#include "penpanel/pages/devsettings/dev_setting_page.h"
#include "penpanel/pages/devsettings/senior_setting_page.h"
#include "penpanel/pages/keywindows/key_view_wnd.h"
#include "penpanel/pages/keywindows/mux_func_index_wnd.h"
#include "penpanel/pages/penwnd/precise_mode_wnd.h"

namespace penpanel {

void DeleteStandInWindows() {
  // The pen data window, the precise-mode overlay and the settings pop-ups not yet given to a page.
  delete ZPrimaryPenDataWnd::Existing();
  delete ZPreciseModeWnd::Existing();
  if (ZDevSettingPage::Existing() && !ZDevSettingPage::Existing()->parent()) delete ZDevSettingPage::Existing();
  if (ZSeniorSettingPage::Existing() && !ZSeniorSettingPage::Existing()->parent()) delete ZSeniorSettingPage::Existing();

  // The calibration dialog.
  ZScreenCalibrateDlg::DeleteInstance();

  // The guide: a child of the main window once shown.
  if (GuidPage::Existing() && !GuidPage::Existing()->parent()) delete GuidPage::Existing();

  // The value overlay (parentless unless the main window made it first), the
  // dial indicator and the key view.
  if (ZShowEKeyValueDlg* overlay = ZShowEKeyValueDlg::Existing(); overlay && !overlay->parent()) delete overlay;
  delete ZMuxFuncIndexWnd::Existing();
  delete ZKeyViewWnd::Existing();

  // The on-screen keyboards, when the main window's close did not end them.
  ZVKeyBoardWnd::CloseAllWnds();
}

}  // namespace penpanel
