/*
 * Builds the list of plug-ins from the folders on disk and answers questions about it. A scan
 * pairs each sub-folder's executable with its desc.rs, reads the JSON entries of that archive and
 * keeps the records that parse. Parsing steps return kSuccess or an error text, which the scan
 * writes to the log before going on to the next folder. The free functions work on the one
 * installed ZPluginMng, so InstallPluginMng must come first, and lookups see only what the last
 * Init found.
 */
#include "penpanel/plugins/plugin_mng.h"

#include <QDir>
#include <QFileInfo>

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/dir_ops.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/base/string_util.h"
#include "penpanel/plugins/plugin_files.h"
#include "platform/core/json_util.h"

namespace penpanel {
namespace {

constexpr const char* kDescripFormatError = "Descrip.js format error.";
constexpr const char* kVersionFormatError = "Version.js format error.";

ServiceSlot<ZPluginMng> g_PluginMng("the plug-in manager (ZPluginMng)");

// A JSON value read as text: texts as they are, numbers and booleans spelled
// out, null as empty; objects and arrays are no text (false).
bool ReadText(const Json::Value& v, QString& out) {
  if (v.isObject() || v.isArray()) return false;
  out = v.isNull() ? QString() : StdToQString(v.asString());
  return true;
}

bool ReadMemberText(const Json::Value& obj, const char* key, QString& out) {
  return ReadText(platform::json::Member(obj, key), out);
}

void ScanPluginDir(const QString& pluginDir, std::vector<sPluginInfo>& out) {
  std::vector<QString> names;
  ListDirFiles(pluginDir, names);
  for (const QString& n : names) {
    const QString folder = pluginDir + QChar('/') + n;
    const QString exe = folder + QChar('/') + n + QString::fromLatin1(kPluginExeSuffix);
    const QString desc = folder + QChar('/') + QString::fromLatin1(kPluginDescName);
    // A sub-folder lacking either file is passed over without a log line; only a descriptor that
    // fails to read is logged.
    if (!QFileInfo(exe).isFile() || !QFileInfo(desc).isFile()) continue;
    sPluginInfo info;
    const QString result = GetDescripFromZip(desc, info);
    if (result != kSuccess) {
      TheLogFile().WriteLog(QStringLiteral("InitPluginMng:GetDescripFromZip(%1) FALSE. ErrMsg=%2").arg(desc, result));
      continue;
    }
    info.exePath = exe;
    out.push_back(std::move(info));
  }
}

}  // namespace

void InstallPluginMng(ZPluginMng* manager) { g_PluginMng.Install(manager); }

ZPluginMng& ThePluginMng() { return g_PluginMng.Get(); }

// The new list is built aside and replaces the old one only when the scan is done. Folder order
// matters, since Find returns the first match.
void ZPluginMng::Init(const std::vector<QString>& pluginDirs) {
  std::vector<sPluginInfo> plugins;
  for (const QString& dir : pluginDirs) ScanPluginDir(dir, plugins);
  m_Plugins = std::move(plugins);
}

// Leaves `out` untouched when nothing matches, so callers must test the result before using it.
bool ZPluginMng::Find(const QString& id, sPluginInfo& out) const {
  const QString wanted = id.trimmed();
  for (const sPluginInfo& p : m_Plugins) {
    if (p.id.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    out = p;
    return true;
  }
  return false;
}

// The path must equal the stored exePath exactly. For a known plug-in with an unknown command the
// part after the dash stays empty, as in "Screen notes-"; only an unknown path gives a null
// string.
QString ZPluginMng::FuncText(const QString& exePath, const QString& cmd, const QString& language) const {
  for (const sPluginInfo& p : m_Plugins) {
    if (p.exePath != exePath) continue;
    QString funcName;
    for (const sPluginFuncItem& item : p.funcItems) {
      if (item.cmd != cmd) continue;
      funcName = item.FuncName;
      break;
    }
    return TranslatePluginText(p, p.name, language) + QChar('-') + TranslatePluginText(p, funcName, language);
  }
  return QString();
}

void ZPluginMng::KillProcesses() const {
  for (const sPluginInfo& p : m_Plugins) KillProcessesInFolder(QFileInfo(p.exePath).absolutePath());
}

QString GetPluginDir() { return GetAppDirPath() + QChar('/') + QString::fromLatin1(kPluginFolderName); }

QString GetUserPluginDir() {
  return GetGenericDataDir() + QChar('/') + GetBrandName() + QChar('/') + QString::fromLatin1(kPluginFolderName);
}

std::vector<QString> GetPluginDirs() {
  std::vector<QString> dirs{GetPluginDir()};
  const QString user = GetUserPluginDir();
  const QString a = QFileInfo(dirs.front()).canonicalFilePath();
  // Lists the folder once when both paths lead to the same place, for example through a link. The
  // isEmpty() test matters when neither folder exists: both canonical paths are then empty, and
  // comparing them alone would drop the user's folder.
  if (a.isEmpty() || a != QFileInfo(user).canonicalFilePath()) dirs.push_back(user);
  return dirs;
}

void InitPluginMng() { InitPluginMngFrom(GetPluginDirs()); }

void InitPluginMngFrom(const std::vector<QString>& pluginDirs) { ThePluginMng().Init(pluginDirs); }

QString GetZipItemJson(const ZResPack& pack, const QString& entry, Json::Value& value) {
  const QByteArray bytes = pack.ReadFile(entry);
  // An entry that reads as empty counts as a failure, just like one that cannot be read.
  if (bytes.isEmpty()) return QStringLiteral("GetZipItemData(%1) FALSE").arg(entry);
  if (!ParseJsonUtf8(bytes, value)) return QStringLiteral("JsonFromMemory(Data_JS) FALSE");
  return kSuccess;
}

// Fills `info` step by step, so after an error it may already hold the texts of Descrip.js;
// ScanPluginDir drops such a record. The exePath is left to the caller.
QString GetDescripFromZip(const QString& descPath, sPluginInfo& info) {
  info.funcItems.clear();
  const ZResPack pack(descPath);
  Json::Value descrip;
  QString result = GetZipItemJson(pack, kDescripEntry, descrip);
  if (result != kSuccess) return result;
  result = ParsePluginDescripJs(descrip, info);
  if (result != kSuccess) return result;
  Json::Value version;
  result = GetZipItemJson(pack, kVersionEntry, version);
  if (result != kSuccess) return result;
  result = ParsePluginVersionJs(version, info);
  if (result != kSuccess) return result;
  // A missing or broken table rejects nothing and translates nothing.
  Json::Value lang;
  info.langTable = GetZipItemJson(pack, kLangEntry, lang) == kSuccess ? lang : Json::Value();
  info.descPath = descPath;
  return kSuccess;
}

QString ParsePluginDescripJs(const Json::Value& value, sPluginInfo& info) {
  // isObject() must come first, because JsonCpp's member lookups require an object or null. A key
  // that is present but null passes and reads as empty text.
  if (!value.isObject() || !value.isMember("PluginName") || !value.isMember("FuncItems") ||
      !value["FuncItems"].isArray())
    return kDescripFormatError;
  QString name;
  if (!ReadMemberText(value, "PluginName", name)) return kDescripFormatError;
  std::vector<sPluginFuncItem> items;
  for (const Json::Value& element : value["FuncItems"]) {
    // An item must be an object whose texts are texts: anything else rejects the plug-in.
    sPluginFuncItem item;
    // The number 7 as an item rejects the whole plug-in, while {"FuncName":"x"} is accepted with
    // an empty cmd.
    if ((!element.isObject() && !element.isNull()) || !ReadMemberText(element, "FuncName", item.FuncName) ||
        !ReadMemberText(element, "cmd", item.cmd))
      return kDescripFormatError;
    items.push_back(item);
  }
  // Written only after each item has parsed, so a format error leaves `info` as it was.
  info.name = name;
  info.funcItems = std::move(items);
  return kSuccess;
}

QString ParsePluginVersionJs(const Json::Value& value, sPluginInfo& info) {
  if (!value.isObject() || !value.isMember("PluginID") || !value.isMember("PluginName"))
    return kVersionFormatError;
  QString id, name, summary, version;
  // Summary and Version are not among the required keys above; when absent they read as empty, but
  // an object or array in either still rejects the plug-in.
  if (!ReadMemberText(value, "PluginID", id) || !ReadMemberText(value, "PluginName", name) ||
      !ReadMemberText(value, "Summary", summary) || !ReadMemberText(value, "Version", version))
    return kVersionFormatError;
  info.id = id;
  info.versionName = name;
  info.summary = summary;
  info.version = version;
  return kSuccess;
}

void GetPluginList(std::vector<sPluginInfo>& out) { out = ThePluginMng().Plugins(); }

bool FindPlugin(const QString& id, sPluginInfo& out) { return ThePluginMng().Find(id, out); }

// The source text itself is the key into the table. Without an entry for the text or the language,
// or with a translation that is an object or array, the text comes back unchanged.
QString TranslatePluginText(const sPluginInfo& info, const QString& text, const QString& language) {
  const std::string key = QStringToStd(text);
  const Json::Value& entry = platform::json::Member(info.langTable, key);
  const std::string lang = QStringToStd(language);
  if (!entry.isObject() || !entry.isMember(lang)) return text;
  QString out;  // an empty translation stands as it is
  return ReadText(entry[lang], out) ? out : text;
}

QString GetPluginFuncText(const QString& exePath, const QString& cmd, const QString& language) {
  return ThePluginMng().FuncText(exePath, cmd, language);
}

void KillPluginProcesses() { ThePluginMng().KillProcesses(); }

}  // namespace penpanel
