#pragma once
// Icons of programs in the application lists. GUI thread.

#include <QIcon>
#include <QString>

namespace penpanel {

inline constexpr const char* kUnknownAppIcon = "UnkownApp.ico";
inline constexpr const char* kAllProgramsText = "所有程序";

// The desktop's icon for an executable file; a null icon otherwise.
QIcon GetFileIcon(const QString& path);
// The icon the program's desktop entry names (a file, an icon of the icon
// theme, or a picture in the shared pixmaps folder); a null icon otherwise.
QIcon GetDesktopEntryIcon(const QString& path);
// The skin's icon for unrecognised programs, loaded once for the process.
QIcon GetUnknownAppIcon();
// Null for the translated entry for all programs; else the file's icon, or
// the icon for unrecognised programs.
QIcon GetAppIcon(const QString& path);

}  // namespace penpanel
