#pragma once
// The record of one installed plug-in, as its folder and its descriptor
// archive desc.rs describe it.

#include <json/value.h>

#include <QString>

#include <vector>

namespace penpanel {

struct sPluginFuncItem {
  QString FuncName;  // display text
  QString cmd;       // command text passed to the plug-in
};

struct sPluginInfo {
  QString name;                            // "PluginName" of Descrip.js
  QString exePath;                         // <plug-in folder>/N/N.exe
  std::vector<sPluginFuncItem> funcItems;  // "FuncItems", in order
  Json::Value langTable;                   // Lang.js; null when missing or broken
  QString id;                              // "PluginID" of Version.js
  QString versionName;                     // "PluginName" of Version.js
  QString summary;                         // "Summary"
  QString version;                         // "Version"
  QString descPath;                        // <plug-in folder>/N/desc.rs
};

}  // namespace penpanel
