#pragma once
// The test switches of "TestCfg.js" and the program lists "SpecialApp.js"
// and "ignoreApp.js", all read from the program folder.

#include "penpanel/base/installed_service.h"

#include <json/value.h>

#include <QString>

#include <set>

namespace penpanel {

// What was read of those files; the functions below work on the installed one.
class ZAppLists {
 public:
  ZAppLists() = default;
  ZAppLists(const ZAppLists&) = delete;
  ZAppLists& operator=(const ZAppLists&) = delete;

  Json::Value testCfg;
  std::set<QString> specialApps;  // read at the first question
  std::set<QString> ignoredApps;
};

void InstallAppLists(ZAppLists* lists);
ZAppLists& TheAppLists();
using InstalledAppLists = ScopedService<ZAppLists, &InstallAppLists>;

void LoadTestCfg();
bool IsShowSaveEKeyCfgBtn();
bool IsEnableAppUpdateTest();
QString GetTestFileUrl();

// Normalise the caller's name in place (trimmed, lower case, no blanks, no
// ".exe") and tell whether it is on the list.
bool IsSpecialApp(QString& name);
bool IsIgnoredApp(QString& name);

}  // namespace penpanel
