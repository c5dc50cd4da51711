#pragma once
// The window flags Qt gives a parentless dialog and a parentless plain widget
// before any set-up, for tests that pin a window's exact flags.

#include <Qt>

namespace penpanel_test {

inline constexpr Qt::WindowFlags kDialogOwnFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint;
inline constexpr Qt::WindowFlags kWindowOwnFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                                   Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint;
// Above all other windows, without a frame or a taskbar entry.
inline constexpr Qt::WindowFlags kAboveFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

}  // namespace penpanel_test
