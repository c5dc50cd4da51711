#pragma once
// The test switches of "TestCfg.js" and the program lists "SpecialApp.js"
// and "ignoreApp.js", all read from the program folder.

#include <QString>

namespace penpanel {

void LoadTestCfg();
bool IsShowSaveEKeyCfgBtn();
bool IsEnableAppUpdateTest();
QString GetTestFileUrl();

// Normalise the caller's name in place (trimmed, lower case, no blanks, no
// ".exe") and tell whether it is on the list.
bool IsSpecialApp(QString& name);
bool IsIgnoredApp(QString& name);

}  // namespace penpanel
