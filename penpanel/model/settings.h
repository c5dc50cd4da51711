#pragma once
// The user's application settings, Setting.json in the data folder: loaded
// once at start-up, written whole after every change. GUI thread only. The
// keys, their defaults and reading rules are declared in foundation/setting_file.h.

#include "foundation/setting_file.h"

#include <QString>

namespace penpanel {

inline constexpr const char* kSettingFile = foundation::setting_file::kFileName;
inline constexpr int kSkinLight = foundation::setting_file::kSkin.def;

using HotKey = foundation::setting_file::HotKey;

QString GetSettingFilePath();
bool LoadSettings();
void SaveSettings();

HotKey GetDefaultShowWndHotKey();    // Ctrl+Alt+T
HotKey GetDefaultChangeScrHotKey();  // Ctrl+Alt+H
// The stored hot key and true when it counts, else the default and false.
bool GetShowWndHotKey(bool& shift, bool& ctrl, bool& alt, bool& win, int& key);
bool GetChangeScrHotKey(bool& shift, bool& ctrl, bool& alt, bool& win, int& key);
void SetShowWndHotKey(bool shift, bool ctrl, bool alt, bool win, int key);
void SetChangeScrHotKey(bool shift, bool ctrl, bool alt, bool win, int key);

bool IsAutoInstallUpdate();
void SetAutoInstallUpdate(bool on);
bool IsShareAndCheckData();
void SetShareAndCheckData(bool on);
int GetSkin();
void SetSkin(int skin);
// "skin/UI_light/" for skin 0, "skin/UI/" for any other value.
QString SkinFolderFor(int skin);
// Three switches a peer hears of: their setters (SetRecvAdviseMsg, SetEnableFeedback,
// SetEnableInject) are in penpanel/driverlink/setting_cmds.h and store through these.
bool IsRecvAdviseMsg();
void SaveRecvAdviseMsg(bool on);
bool IsEnableFeedback();
void SaveEnableFeedback(bool on);
bool IsEnableInject();
void SaveEnableInject(bool on);
bool IsEnableDeletAppTip();
void SetEnableDeletAppTip(bool on);
bool IsVisibleEnableInject();
void SetVisibleEnableInject(bool on);
bool IsFirstInstall();
void SetFirstInstall(bool on);
QString GetSettingLanguage();
void SetSettingLanguage(const QString& language);

}  // namespace penpanel
