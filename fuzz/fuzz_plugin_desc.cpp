// A plug-in's descriptor as a downloaded archive may bring it: the input is
// read once as desc.rs (a zip of Descrip.js, Version.js and Lang.js) and once
// as the JSON text of each entry, through the manager's readers and its
// translation. Nothing may throw or crash.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_scratch.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/plugins/plugin_mng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchDir scratch("fuzz_plugin_desc");
  const auto desc = scratch.Write("desc.rs", data, size);
  penpanel::sPluginInfo fromZip;
  penpanel::GetDescripFromZip(QString::fromStdString(desc.string()), fromZip);

  Json::Value value;
  if (!penpanel::ParseJsonUtf8(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)), value))
    return 0;
  penpanel::sPluginInfo info;
  penpanel::ParsePluginDescripJs(value, info);
  penpanel::ParsePluginVersionJs(value, info);
  info.langTable = value;
  penpanel::TranslatePluginText(info, info.name, QStringLiteral("English"));
  for (const penpanel::sPluginFuncItem& item : info.funcItems)
    penpanel::TranslatePluginText(info, item.FuncName, QStringLiteral("CN"));
  if (value.isObject()) {
    for (const std::string& key : value.getMemberNames())
      penpanel::TranslatePluginText(info, QString::fromStdString(key), QStringLiteral("English"));
  }
  return 0;
}
