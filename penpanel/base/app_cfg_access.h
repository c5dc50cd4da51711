#pragma once
// Penpanel's accessors of the application configuration ("cfg/AppCfg.json"
// of Res.rs, or "AppCfgForTest.js" in the program folder), held by the
// application's own foundation::ZAppCfg (installed, see installed_service.h).
// Loaded at start-up on the GUI thread, read without a lock afterwards.

#include "foundation/app_cfg.h"
#include "penpanel/base/installed_service.h"

#include <json/value.h>

#include <QString>
#include <QStringList>

namespace penpanel {

using foundation::kAppCfgEntry;
inline constexpr const char* kAppCfgForTestFile = "AppCfgForTest.js";
using foundation::kDefaultCfgAppMail;
using foundation::kDefaultDriverMail;
using foundation::kDefaultServerMail;

void InstallAppCfg(foundation::ZAppCfg* cfg);
foundation::ZAppCfg& TheAppCfg();
using InstalledAppCfg = ScopedService<foundation::ZAppCfg, &InstallAppCfg>;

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
