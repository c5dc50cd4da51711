#pragma once
// Application sections of the express-key store: the "Apps" elements of a
// device section, matched by the application's file name, added from the
// default copy's template and removed with their title-keyed data.

#include <json/value.h>

#include <QString>
#include <QStringList>

namespace penpanel {

inline constexpr const char* kDefaultAppTitle = "DefaultSetting";

// The key of per-application data: the file title of the path, "DefaultSetting" for none.
QString AppTitleOf(const QString& appPath);
// True when a stored "AppPath" is the application `path` names (same file name, any case or separator).
bool AppPathMatches(const QString& stored, const QString& path);

// The element of "Apps" for the application, else the device section; null without a section.
Json::Value* FindAppSectionOf(const QString& modelCode, const QString& appPath);
QStringList ListAppPathsOf(const QString& modelCode);
QString FindAppPathContaining(const QString& modelCode, const QString& path);
QString FindAppPathOf(const QString& modelCode, const QString& path);
QString AddAppSectionOf(const QString& modelCode, const QString& path);
QString RemoveAppSectionOf(const QString& modelCode, const QString& path);
void RemoveAppPenEntriesOf(const QString& modelCode, const QString& path);
void RemoveAppScreenDataOf(const QString& modelCode, const QString& path);

}  // namespace penpanel
