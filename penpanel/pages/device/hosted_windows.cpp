#include "penpanel/pages/device/hosted_windows.h"

#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/devsettings/dev_setting_page.h"
#include "penpanel/pages/devsettings/senior_setting_page.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_a.h"
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_b.h"
#include "penpanel/pages/keywindows/app_list_dlg.h"
#include "penpanel/pages/keywindows/key_view_wnd.h"
#include "penpanel/pages/keywindows/mux_func_index_wnd.h"
#include "penpanel/pages/keywindows/show_ekey_value_dlg.h"
#include "penpanel/pages/mapping/screen_calibrate_dlg.h"
#include "penpanel/pages/mapping/work_area_page.h"
#include "penpanel/pages/pen/digital_pen_page.h"
#include "penpanel/pages/penwnd/precise_mode_wnd.h"
#include "penpanel/pages/vkeyboard/vkeyboard_mng_page.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/services/panel_services.h"
#include "penpanel/widgets/box_ui.h"

#include <QCoreApplication>

#include <vector>

namespace penpanel::hosted {

namespace {

// A floating child moves between boxes without being deleted: out of the box
// that holds it (a page that is going away), its pending deletion undone.
void TakeFromContainer(ZControlUI* child) {
  for (QObject* p = child->parent(); p; p = p->parent()) {
    auto* container = qobject_cast<ZContainerUI*>(p);
    if (container && container->IndexOf(child) >= 0) {
      container->Remove(child);
      QCoreApplication::removePostedEvents(child, QEvent::DeferredDelete);
      return;
    }
  }
}

void AddFloating(ZVBoxUI* box, ZControlUI* child) {
  TakeFromContainer(child);
  child->SetFloat(true, false, false);
  box->Add(child);
  child->hide();
}

bool IsHostedFloating(QObject* child) {
  return qobject_cast<ZKeySettingPage*>(child) || qobject_cast<ZDialSettingPage*>(child) ||
         qobject_cast<ZAppListDlg*>(child) || qobject_cast<ZDevSettingPage*>(child) ||
         qobject_cast<ZSeniorSettingPage*>(child);
}

}  // namespace

QWidget* CreateTabPage(int index, const PanelServices& services, QWidget& owner) {
  switch (index) {
    case 0: return new ZPlateShortcutPage(services.desktop, services.log, owner, nullptr);
    case 1: return new ZWorkAreaPage(services.desktop, services.log, owner, nullptr);
    case 2: return new ZDigitalPenPage(services.log, owner, nullptr);
    case 3: return new ZVKeyBoardMngPage(owner, nullptr);
    case 4: return new ZPlateShortcutPage_PadA(services.desktop, owner, nullptr);
    case 5: return new ZPlateShortcutPage_PadB(services.desktop, owner, nullptr);
    default: return nullptr;
  }
}

void AddFloatingChildren(ZVBoxUI* box, QWidget* page, const PanelServices& services, QWidget& owner) {
  AddFloating(box, ZKeySettingPage::GetInstance(services.desktop, owner));
  AddFloating(box, ZDialSettingPage::GetInstance(owner));
  AddFloating(box, ZAppListDlg::GetInstance(services.desktop, owner, page));
  AddFloating(box, ZDevSettingPage::GetInstance(services.desktop, services.log, owner));
  AddFloating(box, ZSeniorSettingPage::GetInstance(services.log, owner));
}

void CreateStartupWindows(const PanelServices& services, QWidget& owner) {
  ZScreenCalibrateDlg::GetInstance(services.log);
  ZShowEKeyValueDlg::GetInstance(nullptr);
  ZMuxFuncIndexWnd::GetInstance(owner);
  ZKeySettingPage::GetInstance(services.desktop, owner)->hide();
  ZDialSettingPage::GetInstance(owner)->hide();
}

void DestroyWindows(ZVBoxUI* box) {
  // The singletons this box holds go with it; the application forgets each as it goes.
  std::vector<ZControlUI*> floating;
  for (int i = 0; i < box->GetCount(); ++i)
    if (IsHostedFloating(box->GetItem(i))) floating.push_back(box->GetItem(i));
  for (ZControlUI* child : floating) {
    box->Remove(child);
    delete child;
  }
  ZShowEKeyValueDlg::DestroyInstance();
  ZMuxFuncIndexWnd::DestroyInstance();
}

void ConfirmEditors() {
  ZKeySettingPage::GetInstance()->OnOK();
  ZDialSettingPage::GetInstance()->OnOK();
}

void CancelEditors() {
  ZKeySettingPage::GetInstance()->OnCancel();
  ZDialSettingPage::GetInstance()->OnCancel();
}

void RecreateKeyEditor(ZVBoxUI* box, const PanelServices& services, QWidget& owner) {
  TakeFromContainer(ZKeySettingPage::GetInstance(services.desktop, owner));
  AddFloating(box, ZKeySettingPage::RecreateInstance(services.desktop, owner));
}

void ShowAppPicker(const PanelServices& services, QWidget& owner) {
  ZAppListDlg::GetInstance(services.desktop, owner, nullptr)->ShowDlg();
}
QString AppPickerPath(const PanelServices& services, QWidget& owner) {
  return ZAppListDlg::GetInstance(services.desktop, owner, nullptr)->GetChosenPath();
}
void ShowDevSettings(const PanelServices& services, QWidget& owner) {
  ZDevSettingPage::GetInstance(services.desktop, services.log, owner)->ShowPage();
}

bool CalibrationOrOverlayVisible() {
  const ZShowEKeyValueDlg* overlay = ZShowEKeyValueDlg::Existing();
  const ZScreenCalibrateDlg* calibration = ZScreenCalibrateDlg::Existing();
  return (overlay && overlay->isVisible()) || (calibration && calibration->isVisible());
}

void ShowEKeyValue(const QRect& screen, const QString& rdCode, const QString& appPath) {
  ZShowEKeyValueDlg::GetInstance(nullptr)->ShowEKeyValue(screen.left(), screen.top(), screen.right(), screen.bottom(),
                                                         rdCode, appPath);
}

void HideAllVKeyBoards() { ZVKeyBoardWnd::HideAllWnds(); }

bool ShowVKeyBoardAt(QWidget& owner, const QString& modelCode, int number) {
  const sVKeyBoard* rec = GetVKeyBoardAt(modelCode, number);
  if (!rec) return false;
  ZVKeyBoardWnd::ShowVKeyBoard(owner, modelCode, rec->GUID, false, 0, true);
  return true;
}

void ShowKeyView(const QString& uuid, const QString& appPath, int keyNumber) {
  ZKeyViewWnd::GetInstance()->ShowKeyView(uuid, appPath, keyNumber);
}

void TogglePreciseMode(QWidget& owner, int level, const QString& uuid) {
  ZPreciseModeWnd::GetInstance(owner)->ToggleShow(level, uuid);
}

void RefreshVKeyBoardList(QWidget* managerPage) {
  if (auto* page = qobject_cast<ZVKeyBoardMngPage*>(managerPage)) page->RefreshVKeyBoardList(QString());
}

}  // namespace penpanel::hosted
