// The plug-in manager over real plug-in folders with small desc.rs archives:
// found in folder order, broken ones logged and skipped, texts translated by
// the plug-in's own table; archives installed without writing outside their
// folder; processes ended only inside a plug-in's folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "penpanel/base/qt_zip.h"
#include "penpanel/plugins/plugin_files.h"
#include "penpanel/plugins/plugin_mng.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in penpanel. It makes failed comparisons print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace penpanel {
namespace {

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so nothing here deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::QtAppEnvironment);

using Entries = std::map<QString, QByteArray>;

const QByteArray kVersion = R"({"PluginID":"7f3a9c2e5b1d4e60","PluginName":"Screen Notes","Summary":"Notes on the screen",
                                "Version":"1.2.0.0"})";
// The second item has no "cmd", which covers the rule that a missing text reads as empty.
const QByteArray kDescrip = "\xEF\xBB\xBF"  // a byte-order mark first
                            R"({"PluginName":"屏幕批注","FuncItems":[{"FuncName":"开始批注","cmd":"start"},
                                {"FuncName":"清除"}]})";
// Has gaps on purpose: "清除" has no entry, "TCN" appears nowhere, and one "Japan" translation is
// empty. Each gap leads to a different outcome in the translation test.
const QByteArray kLang = R"({"屏幕批注":{"English":"Screen notes","Japan":""},"开始批注":{"English":"Start notes"}})";

Entries GoodEntries() { return {{"Descrip.js", kDescrip}, {"Version.js", kVersion}, {"Lang.js", kLang}}; }

// Takes the entries by value, so each caller gets its own variant; an existing name is replaced
// and a new one added.
Entries With(Entries e, const QString& name, const QByteArray& bytes) {
  e[name] = bytes;
  return e;
}

QByteArray Zip(const Entries& entries) {
  QByteArray bytes;
  ZipWriter writer(&bytes);
  for (const auto& [name, data] : entries) writer.AddFile(name, data);
  // Closed before the bytes are handed out, because a zip's directory comes after its entries.
  writer.Close();
  return bytes;
}

// Creates missing parent folders and overwrites an existing file, which lets a test reuse one
// archive path. A failed ASSERT_TRUE here leaves only this helper; the calling test runs on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// <dir>/<folder>/<n>.exe and desc.rs, n being the folder's name before its first dot.
void MakePlugin(const QString& dir, const QString& folder, const QByteArray& desc, bool withExe = true) {
  // For "Dotted.old" this gives "Dotted", so the executable becomes Dotted.old/Dotted.exe.
  const QString n = folder.section('.', 0, 0);
  if (withExe) WriteFile(dir + "/" + folder + "/" + n + ".exe", "#!/bin/sh\n");
  WriteFile(dir + "/" + folder + "/desc.rs", desc);
}

// Each test has its own base state, log, data folder and plug-in manager.
class PluginFolders : public penpanel_test::BaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Dir.isValid());
    m_LogPath = OpenTestLog();
    m_Plugins = m_Dir.filePath("Plugin");
  }
  // What this test wrote to the log.
  QString Log() const {
    // Reads the whole log each time, so counts cover everything since SetUp and not just the
    // latest step.
    QFile f(m_LogPath);
    f.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(f.readAll());
  }
  // Goes through GetPluginList and so returns the "PluginName" of Descrip.js, not the one of
  // Version.js, in list order.
  static QStringList Names() {
    std::vector<sPluginInfo> list;
    GetPluginList(list);
    QStringList names;
    for (const sPluginInfo& p : list) names << p.name;
    return names;
  }

  // A member, so that a manager is installed before the test body calls the free functions, which
  // abort without one.
  InstalledPluginMng m_Mng;
  QTemporaryDir m_Dir;
  QString m_LogPath;
  QString m_Plugins;
};

TEST_F(PluginFolders, GoodPluginsAreFoundInFolderOrderAndEachBrokenOneIsLoggedOnce) {
  MakePlugin(m_Plugins, "notes", Zip(GoodEntries()));
  MakePlugin(m_Plugins, "Blank", Zip(With(GoodEntries(), "Descrip.js", R"({"PluginName":"Blank","FuncItems":[]})")));
  MakePlugin(m_Plugins, "Dotted.old", Zip(GoodEntries()));  // looked up as "Dotted/": not there
  // Without an executable the folder is skipped before its archive is opened, so it must leave no
  // log line.
  MakePlugin(m_Plugins, "NoExe", Zip(GoodEntries()), false);
  // A broken Lang.js does not reject the plug-in; it only leaves the table null, which is checked
  // further down.
  MakePlugin(m_Plugins, "NoLang", Zip(With(GoodEntries(), "Lang.js", "{broken")));
  struct Broken {
    const char* folder;
    QByteArray desc;
    const char* error;
  };
  // Each row fails at one particular step. For instance, gNoVersion has a good Descrip.js and so
  // gets as far as reading Version.js, while iNotZip already fails on the first entry.
  const Broken broken[] = {
      {"aObjItems", Zip(With(GoodEntries(), "Descrip.js", R"({"PluginName":"x","FuncItems":{}})")),
       "Descrip.js format error."},
      {"bObjName", Zip(With(GoodEntries(), "Descrip.js", R"({"PluginName":"x","FuncItems":[{"FuncName":{},"cmd":"a"}]})")),
       "Descrip.js format error."},
      {"cItemNotObject", Zip(With(GoodEntries(), "Descrip.js", R"({"PluginName":"x","FuncItems":[7]})")),
       "Descrip.js format error."},
      {"dRootArray", Zip(With(GoodEntries(), "Descrip.js", "[1]")), "Descrip.js format error."},
      {"eNoId", Zip(With(GoodEntries(), "Version.js", R"({"PluginName":"x"})")), "Version.js format error."},
      {"fIdObject", Zip(With(GoodEntries(), "Version.js", R"({"PluginID":{},"PluginName":"x"})")),
       "Version.js format error."},
      {"gNoVersion", Zip({{"Descrip.js", kDescrip}}), "GetZipItemData(Version.js) FALSE"},
      {"hBadJson", Zip(With(GoodEntries(), "Descrip.js", "{\"PluginName\":")), "JsonFromMemory(Data_JS) FALSE"},
      {"iNotZip", "this is not a zip archive", "GetZipItemData(Descrip.js) FALSE"},
  };
  for (const Broken& b : broken) MakePlugin(m_Plugins, b.folder, b.desc);

  InitPluginMngFrom({m_Plugins});
  EXPECT_EQ(Names(), (QStringList{"Blank", "屏幕批注", "屏幕批注"}));  // Blank, NoLang, notes
  const QString log = Log();
  for (const Broken& b : broken) {
    // The line holds the full path, so each folder's message is counted separately even where
    // error texts repeat.
    const QString line = QStringLiteral("InitPluginMng:GetDescripFromZip(%1/%2/desc.rs) FALSE. ErrMsg=%3")
                             .arg(m_Plugins, b.folder, b.error);
    EXPECT_EQ(log.count(line), 1) << b.folder;
  }
  // The total equals the nine broken rows, which proves that Dotted.old and NoExe were skipped
  // silently.
  EXPECT_EQ(log.count("InitPluginMng:"), static_cast<int>(std::size(broken)));

  std::vector<sPluginInfo> list;
  GetPluginList(list);
  // Index 2 follows from the order Blank, NoLang, notes checked above; NoLang and notes share a
  // display name, so the name could not tell them apart.
  const sPluginInfo& notes = list[2];
  EXPECT_EQ(notes.exePath, m_Plugins + "/notes/notes.exe");
  EXPECT_EQ(notes.descPath, m_Plugins + "/notes/desc.rs");
  // ASSERT and not EXPECT, because the next lines index into the vector.
  ASSERT_EQ(notes.funcItems.size(), 2u);
  EXPECT_EQ(notes.funcItems[0].FuncName, "开始批注");
  EXPECT_EQ(notes.funcItems[0].cmd, "start");
  EXPECT_EQ(notes.funcItems[1].cmd, "");  // no "cmd"
  EXPECT_EQ(notes.id, "7f3a9c2e5b1d4e60");
  EXPECT_EQ(notes.versionName, "Screen Notes");
  EXPECT_EQ(notes.summary, "Notes on the screen");
  EXPECT_EQ(notes.version, "1.2.0.0");
  EXPECT_TRUE(list[0].funcItems.empty());
  EXPECT_TRUE(list[1].langTable.isNull());  // NoLang

  // A rescan replaces the list; copies handed out stay as they were.
  QDir(m_Plugins + "/notes").removeRecursively();
  InitPluginMngFrom({m_Plugins});
  EXPECT_EQ(Names(), (QStringList{"Blank", "屏幕批注"}));
  // Still three, though the manager now holds two: GetPluginList copied the records.
  EXPECT_EQ(list.size(), 3u);
}

TEST_F(PluginFolders, TextsAreTranslatedByThePluginsOwnTable) {
  MakePlugin(m_Plugins, "notes", Zip(GoodEntries()));
  InitPluginMngFrom({m_Plugins});
  sPluginInfo notes;
  ASSERT_TRUE(FindPlugin("7f3a9c2e5b1d4e60", notes));
  EXPECT_EQ(TranslatePluginText(notes, "屏幕批注", "English"), "Screen notes");
  EXPECT_EQ(TranslatePluginText(notes, "屏幕批注", "Japan"), "");  // empty stands
  EXPECT_EQ(TranslatePluginText(notes, "屏幕批注", "TCN"), "屏幕批注");
  EXPECT_EQ(TranslatePluginText(notes, "清除", "English"), "清除");
  EXPECT_EQ(GetPluginFuncText(notes.exePath, "start", "English"), "Screen notes-Start notes");
  // The plug-in is known but the command is not, so the name and the dash remain.
  EXPECT_EQ(GetPluginFuncText(notes.exePath, "nothing", "English"), "Screen notes-");
  // An unknown path must give a null string, which isNull() tells apart from one that is merely
  // empty.
  EXPECT_TRUE(GetPluginFuncText(m_Plugins + "/other/other.exe", "start", "English").isNull());

  // A table whose members are not objects translates nothing.
  sPluginInfo odd = notes;
  // The two members reach different checks: the first entry is no object at all, the second is one
  // whose "English" value is not text.
  ASSERT_TRUE(ParseJsonUtf8(R"({"屏幕批注":"Screen notes","开始批注":{"English":{}}})", odd.langTable));
  EXPECT_EQ(TranslatePluginText(odd, "屏幕批注", "English"), "屏幕批注");
  EXPECT_EQ(TranslatePluginText(odd, "开始批注", "English"), "开始批注");
}

TEST_F(PluginFolders, FindPluginIgnoresCaseAndBlanksAndTheFirstFolderWins) {
  const QString user = m_Dir.filePath("user/Plugin");
  MakePlugin(m_Plugins, "zeta", Zip(GoodEntries()));
  MakePlugin(user, "alpha", Zip(With(GoodEntries(), "Descrip.js", R"({"PluginName":"Second","FuncItems":[]})")));
  MakePlugin(m_Plugins, "beta", Zip(With(GoodEntries(), "Descrip.js", R"({"PluginName":"First","FuncItems":[]})")));
  InitPluginMngFrom({m_Plugins, user});
  // All three plug-ins share one id. "alpha" sorts before "beta" by name but lies in the second
  // folder, so it comes last and "First" is the match.
  EXPECT_EQ(Names(), (QStringList{"First", "屏幕批注", "Second"}));
  sPluginInfo found;
  ASSERT_TRUE(FindPlugin("  7F3A9C2E5B1D4E60 \t", found));
  EXPECT_EQ(found.name, "First");
  sPluginInfo untouched;
  untouched.name = "kept";
  // One character short, 15 of 16, so this shows that the whole id is compared and not a prefix.
  EXPECT_FALSE(FindPlugin("7f3a9c2e5b1d4e6", untouched));
  EXPECT_EQ(untouched.name, "kept");
}

TEST_F(PluginFolders, TheUsersFolderIsScannedAfterTheProgramsOwn) {
  EXPECT_TRUE(GetUserPluginDir().startsWith(DataHome() + "/"));
  EXPECT_TRUE(GetUserPluginDir().endsWith("/Plugin"));
  const std::vector<QString> dirs = GetPluginDirs();
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], GetPluginDir());
  EXPECT_EQ(dirs[1], GetUserPluginDir());
  // Only the user's folder gets a plug-in, so finding it through InitPluginMng proves that the
  // default folder list includes that folder.
  MakePlugin(GetUserPluginDir(), "notes", Zip(GoodEntries()));
  InitPluginMng();
  EXPECT_EQ(Names(), QStringList{"屏幕批注"});
}

TEST_F(PluginFolders, ArchivesInstallIntoTheirOwnFolderAndNeverWriteOutsideIt) {
  const QString archive = m_Dir.filePath("notes.zip");
  // An archive within an archive: the outer zip is the downloaded package, and its desc.rs is
  // itself a zip.
  const Entries good{{"notes.exe", "#!/bin/sh\n"}, {"desc.rs", Zip(GoodEntries())}};
  WriteFile(archive, Zip(good));
  ASSERT_TRUE(InstallPluginArchive(archive, m_Plugins, "notes"));
  InitPluginMngFrom({m_Plugins});
  EXPECT_EQ(Names(), QStringList{"屏幕批注"});

  struct Bad {
    const char* why;
    Entries entries;
    const char* folder;
  };
  // The first four rows have a bad entry in the archive, the last three a good archive with a bad
  // folder name. Unpacked from Plugin/.install-XXXXXX, "../escaped.txt" would land in Plugin, and
  // so would "sub/../../escaped.txt".
  const Bad bad[] = {
      {"parent entry", With(good, "../escaped.txt", "x"), "notes"},
      {"nested parent entry", With(good, "sub/../../escaped.txt", "x"), "notes"},
      {"backslash parent entry", With(good, "..\\escaped.txt", "x"), "notes"},
      {"absolute entry", With(good, "/tmp/escaped.txt", "x"), "notes"},
      {"folder name ..", good, ".."},
      {"folder name with a slash", good, "a/b"},
      {"empty folder name", good, ""},
  };
  for (const Bad& b : bad) {
    WriteFile(archive, Zip(b.entries));
    EXPECT_FALSE(InstallPluginArchive(archive, m_Plugins, b.folder)) << b.why;
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("escaped.txt"))) << b.why;
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("Plugin/escaped.txt"))) << b.why;
  }
  EXPECT_FALSE(QFile::exists("/tmp/escaped.txt"));
  // The installed plug-in is untouched and no half-unpacked folder is left.
  EXPECT_TRUE(QFile::exists(m_Plugins + "/notes/notes.exe"));
  // QDir::Hidden is needed here: a leftover staging folder starts with a dot and would otherwise
  // not be listed.
  EXPECT_EQ(QDir(m_Plugins).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"notes"});
  EXPECT_GE(Log().count("InstallPlugin:"), static_cast<int>(std::size(bad)));

  WriteFile(archive, "not a zip");
  EXPECT_FALSE(InstallPluginArchive(archive, m_Plugins, "other"));
  // The refusal comes while unpacking into the staging folder, before the target path is touched.
  EXPECT_FALSE(QFile::exists(m_Plugins + "/other"));
}

TEST_F(PluginFolders, OnlyProcessesRunningFromThePluginsFolderAreEnded) {
  const QString folder = GetUserPluginDir() + "/sleeper";
  // No stub script this time, because a real executable is copied in below; a script would run as
  // the image of its interpreter.
  MakePlugin(GetUserPluginDir(), "sleeper", Zip(GoodEntries()), false);
  ASSERT_TRUE(QFile::copy("/bin/sleep", folder + "/sleeper.exe"));
  ASSERT_TRUE(QDir().mkpath(m_Dir.filePath("elsewhere")));
  ASSERT_TRUE(QFile::copy("/bin/sleep", m_Dir.filePath("elsewhere/sleeper.exe")));  // the same name outside
  for (const QString& f : {folder + "/sleeper.exe", m_Dir.filePath("elsewhere/sleeper.exe")})
    QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  testing_support::ChildProcess inside((folder + "/sleeper.exe").toStdString(), {"60"});
  testing_support::ChildProcess outside(m_Dir.filePath("elsewhere/sleeper.exe").toStdString(), {"60"});
  ASSERT_TRUE(inside.Started() && outside.Started());
  // Waits until each /proc link names the new program. Before exec, the link of a forked child
  // still points to the test binary, and the folder check would not match it.
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(inside.pid())).endsWith("sleeper.exe");
  }));

  InitPluginMng();
  ASSERT_EQ(Names(), QStringList{"屏幕批注"});
  KillPluginProcesses();
  // 128 + 9 is the shell's way of reporting death by signal 9, SIGKILL.
  EXPECT_EQ(inside.WaitExit(5000), 128 + 9);
  // Same user and same file name, so the folder is the only thing that spared it.
  EXPECT_TRUE(outside.Running());

  // Removing deletes the plug-in's folder only; a folder outside the plug-in folders is refused.
  EXPECT_FALSE(RemovePluginFolder(m_Dir.filePath("elsewhere/sleeper.exe")));
  EXPECT_TRUE(outside.Running());
  // The process inside has already ended, so this call only has the folder left to delete; its
  // parent is the user's plug-in folder, which must remain.
  EXPECT_TRUE(RemovePluginFolder(folder + "/sleeper.exe"));
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_TRUE(QFileInfo::exists(GetUserPluginDir()));
}

}  // namespace
}  // namespace penpanel
