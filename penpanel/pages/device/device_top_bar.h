#pragma once
// The top bar the device list page and the disconnected page share: logo,
// product title and icon buttons whose clicks go to the main window.

namespace penpanel {

class ZHBoxUI;

inline constexpr int kPageTopBarHeight = 44;
inline constexpr const char* kProductTitle = "Norvi Tablet";

ZHBoxUI* CreateDeviceTopBar(bool withSettingButton);

}  // namespace penpanel
