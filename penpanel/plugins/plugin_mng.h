#pragma once
// The plug-in manager: the list of installed plug-ins, read from the plug-in
// folders and their descriptor archives, and the questions the key editor and
// the plug-in pages ask of it. The application installs one ZPluginMng; the
// free functions forward to it. GUI thread only.
//
// Folder layout: <plug-in folder>/N/N.exe and <plug-in folder>/N/desc.rs,
// N being the sub-folder's name before its first ".". desc.rs is a zip with
// "Descrip.js" {"PluginName", "FuncItems": [{"FuncName", "cmd"}]},
// "Version.js" {"PluginID", "PluginName", "Summary", "Version"}, and
// optionally "Lang.js" {source text: {language: text}} and "Icon.png".
// Two plug-in folders are scanned: the program's own "Plugin" (shipped with
// the program, read-only) and then the user's, where plug-ins are installed.

#include <QString>

#include <vector>

#include "penpanel/base/installed_service.h"
#include "penpanel/plugins/plugin_info.h"

namespace Json {
class Value;
}

namespace penpanel {

class ZResPack;

inline constexpr const char* kPluginFolderName = "Plugin";
inline constexpr const char* kPluginDescName = "desc.rs";
inline constexpr const char* kPluginExeSuffix = ".exe";
inline constexpr const char* kDescripEntry = "Descrip.js";
inline constexpr const char* kVersionEntry = "Version.js";
inline constexpr const char* kLangEntry = "Lang.js";
inline constexpr const char* kIconEntry = "Icon.png";

// <program folder>/Plugin
QString GetPluginDir();
// <user's data folder>/<brand>/Plugin: where plug-ins are installed.
QString GetUserPluginDir();
// The folders InitPluginMng scans, in order.
std::vector<QString> GetPluginDirs();

class ZPluginMng {
 public:
  // Rebuilds the list from the given plug-in folders, in order.
  void Init(const std::vector<QString>& pluginDirs);
  const std::vector<sPluginInfo>& Plugins() const { return m_Plugins; }
  bool Find(const QString& id, sPluginInfo& out) const;
  QString FuncText(const QString& exePath, const QString& cmd, const QString& language) const;
  void KillProcesses() const;

 private:
  std::vector<sPluginInfo> m_Plugins;
};

void InstallPluginMng(ZPluginMng* manager);
// The installed one; aborts while none is.
ZPluginMng& ThePluginMng();
using InstalledPluginMng = ScopedService<ZPluginMng, &InstallPluginMng>;

// Rebuilds the list from GetPluginDirs().
void InitPluginMng();
// Rebuilds the list from the given plug-in folders, in order.
void InitPluginMngFrom(const std::vector<QString>& pluginDirs);

QString GetDescripFromZip(const QString& descPath, sPluginInfo& info);
QString GetZipItemJson(const ZResPack& pack, const QString& entry, Json::Value& value);
QString ParsePluginDescripJs(const Json::Value& value, sPluginInfo& info);
QString ParsePluginVersionJs(const Json::Value& value, sPluginInfo& info);

void GetPluginList(std::vector<sPluginInfo>& out);
// Identifier compared trimmed and ignoring case; the first match is copied.
bool FindPlugin(const QString& id, sPluginInfo& out);
QString TranslatePluginText(const sPluginInfo& info, const QString& text, const QString& language);
// "<plug-in name>-<function name>", both translated; null when no plug-in has the path.
QString GetPluginFuncText(const QString& exePath, const QString& cmd, const QString& language);
// Ends the processes whose executable lies in an installed plug-in's folder.
void KillPluginProcesses();

}  // namespace penpanel
