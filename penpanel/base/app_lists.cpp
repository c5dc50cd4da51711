/*
 * Reads the test switches and two program lists from the program folder into the installed
 * ZAppLists. The switches are read when LoadTestCfg is called, the lists when a name is first
 * asked about.
 */
#include "penpanel/base/app_lists.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/string_util.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

ServiceSlot<ZAppLists> g_Lists("the program lists (TestCfg.js, SpecialApp.js, ignoreApp.js)");

Json::Value& TestCfg() { return g_Lists.Get().testCfg; }

void NormaliseAppName(QString& name) {
  // Lower case comes first because the removal of ".exe" is case-sensitive: " Foo Bar.EXE" becomes
  // "foobar".
  name = name.trimmed().toLower();
  name.remove(QChar(' '));
  name.remove(QStringLiteral(".exe"));
}

bool IsOnList(QString& name, std::set<QString>& set, const char* file) {
  NormaliseAppName(name);
  // An empty set means not read yet, so a missing or empty list is tried again at each question,
  // while one with entries is kept.
  if (set.empty()) {
    QString path = GetAppDir() + QChar('/') + QString(file);
    Json::Value list;
    if (ReadJsonFile(path, list, kJsonUtf8) && list.isArray()) {
      for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        if (list[i].isString()) set.insert(StdToQString(list[i].asString()).trimmed().toLower());
      }
    }
  }
  return set.count(name) > 0;
}

}  // namespace

void InstallAppLists(ZAppLists* lists) { g_Lists.Install(lists); }
ZAppLists& TheAppLists() { return g_Lists.Get(); }

void LoadTestCfg() {
  QString path = GetAppDir() + QStringLiteral("/TestCfg.js");
  Json::Value cfg;
  // A failed read clears the earlier switches, so both flags fall back to false.
  TestCfg() = ReadJsonFile(path, cfg, kJsonUtf8) ? cfg : Json::Value();
}

bool IsShowSaveEKeyCfgBtn() { return fj::GetBool(TestCfg(), "ShowSaveEKeyCfgBtn", false); }
bool IsEnableAppUpdateTest() { return fj::GetBool(TestCfg(), "EnableAppUpdateTest", false); }
QString GetTestFileUrl() { return StdToQString(fj::GetString(TestCfg(), "TestFileUrl")); }

bool IsSpecialApp(QString& name) { return IsOnList(name, g_Lists.Get().specialApps, "SpecialApp.js"); }

bool IsIgnoredApp(QString& name) { return IsOnList(name, g_Lists.Get().ignoredApps, "ignoreApp.js"); }

}  // namespace penpanel
