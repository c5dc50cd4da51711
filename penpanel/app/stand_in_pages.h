#pragma once
// The pages and windows the main window and the start-up hold. Each line
// names one owner's header; a stand-in keeps the object names the main
// window and the bus rely on until its real page replaces it.

#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/pages/device/disconnected_page.h"

#include "penpanel/pages/system/sys_setting_page.h"

#include "penpanel/pages/devsettings/guid_page.h"

#include "penpanel/pages/penwnd/pen_data_wnd.h"

#include "penpanel/pages/mapping/screen_calibrate_dlg.h"

#include "penpanel/pages/keywindows/show_ekey_value_dlg.h"

#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"

namespace penpanel {

// Deletes the single-instance windows that exist; the start-up calls it
// before the main window goes.
void DeleteStandInWindows();

}  // namespace penpanel
