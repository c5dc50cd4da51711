#pragma once
// Penpanel's application configuration ("cfg/AppCfg.json" of Res.rs, or
// "AppCfgForTest.js" in the program folder) and its accessors. Installed
// once at start-up on the GUI thread, read without a lock afterwards.

#include <json/value.h>

#include <QString>
#include <QStringList>

namespace penpanel {

inline constexpr const char* kAppCfgEntry = "cfg/AppCfg.json";
inline constexpr const char* kAppCfgForTestFile = "AppCfgForTest.js";
inline constexpr const char* kDefaultCfgAppMail = "NORVI_CfgAppMail";
inline constexpr const char* kDefaultDriverMail = "NORVI_DriverMail";
inline constexpr const char* kDefaultServerMail = "NORVI_ServerMail";

bool LoadAppCfg(const Json::Value& cfg);  // always true
const Json::Value& GetAppCfg();

QString GetBrandName();
QString GetCfgAppMailName();
QString GetDriverMailName();
QString GetServerMailName();
QString GetProjectName();
QString GetRegDisplayVersion();
QString GetPublisher();
QString GetDisplayName();
QString GetWndTitle();
QString GetCompanyName();
QString GetDeclaration();
QString GetMallUrl();
QString GetManualUrl();
QString GetProblemFeedbackUrl();
QString GetLicenceUrl();
QString GetAdUrl();
QString GetServerUrl();
QString GetPluginUrl();
QString GetPluginNoTokenUrl();
QString GetPluginCountUrl();
QString GetTimestampUrl();
QString GetLoginUrl();
QString GetRegistUrl();
QString GetFindPswdUrl();
Json::Value GetCustomerCode();
int GetCustomerCodes(QStringList& out);
bool IsDisableAdPicLoop();
bool IsKeyboardMode();
bool HasPluginUrl();
QString GetUpdateListUrl();

}  // namespace penpanel
