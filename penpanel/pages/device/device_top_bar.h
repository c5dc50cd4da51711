#pragma once
// The top bar the device list page and the disconnected page share: logo,
// product title and icon buttons whose clicks go to the owner's
// OnBtnClicked(ZButton*) slot (the application's main window).

class QWidget;

namespace penpanel {

class ZHBoxUI;

inline constexpr int kPageTopBarHeight = 44;
inline constexpr const char* kProductTitle = "Norvi Tablet";

ZHBoxUI* CreateDeviceTopBar(QWidget& owner, bool withSettingButton);

}  // namespace penpanel
