#pragma once
// What the installer's and the uninstaller's windows share: the user's skin
// choice, the skin colours, the root layout with its title bar, the hit test
// that drags the window by its background, the skin archive from the
// program's resources, and the system message box.

#include "dui/layout.h"
#include "dui/tool_controls.h"
#include "dui/paint_manager.h"

#include <QString>

#include <string>

namespace tool_ui {

inline constexpr int kWindowWidth = 480;
inline constexpr int kWindowHeight = 320;
inline constexpr int kTitleBarHeight = 28;
inline constexpr int kCloseButtonWidth = 40;
inline constexpr const char* kSkinFolderDark = "UI/";
inline constexpr const char* kSkinFolderLight = "UI_light/";
inline constexpr const char* kSkinResourceType = "ZIPRES";
inline constexpr const char* kFontFace = "微软雅黑";

// "Skin" of the user's Setting.json (local application data, brand word,
// "data"); 0 when the file, the key or the integer is missing.
int LoadSkinSetting();
// The user's Setting.json path (may not exist).
std::string UserSettingPath();

struct SkinColors {
  dui::DWORD windowBk;
  dui::DWORD border;
  dui::DWORD text;
  dui::DWORD failText;
  dui::DWORD progressBk;
};
SkinColors ColorsFor(bool dark);

inline constexpr dui::DWORD kPushButtonBk = 0xff04b0c6;
inline constexpr dui::DWORD kProgressFill = 0xff22bcd0;
inline constexpr dui::DWORD kWhite = 0xffffffff;

// The root: a vertical box with the window background, a 1-pixel border and
// inset; its title bar row holds a stretch and the close button. The caller
// adds the page tab layout after it.
dui::CVerticalLayoutUI* BuildRootLayout(const SkinColors& colors, const QString& skinFolder,
                                        const QString& closeName, const QString& closeTip);

// Page pieces: an empty control (stretching unless sized), a row 120 high
// with a 200 x 120 picture in the middle, and the two rows of a progress
// page: the text with its percent label (24 high) and the bar (15 high),
// each 32 pixels in from the sides.
dui::CControlUI* Space(int width = 0, int height = 0);
dui::ZHorizontalBox* PictureRow(const QString& image);
void AddProgressRows(dui::CContainerUI& box, dui::CPaintManagerUI& pm, const QString& text, const char* rateName,
                     const char* barName, int font, dui::DWORD textColor, dui::DWORD trackColor);

// The kit's hit test of the tool windows: inside the caption, buttons,
// options, texts and edits are client, any other control drags the window,
// no control is client.
dui::LRESULT ToolHitTest(dui::CPaintManagerUI& pm, const QPoint& clientPt, const QSize& client);

// The skin archive resource of the resource module; empty when missing.
QByteArray LoadSkinResource(int id);
// The executable whose resources the windows read (empty: this program).
void SetResourceModule(const std::string& module);

// A control's text width in a font of the window (pixels).
int TextWidth(dui::CPaintManagerUI& pm, int font, const QString& text);

// System message boxes. True for OK.
bool AskOkCancel(const QString& caption, const QString& text);
void ShowError(const QString& caption, const QString& text);

QString Tr(const char* source);

}  // namespace tool_ui
