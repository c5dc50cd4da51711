// Penpanel's foundation reading the files a user, an update or another
// program can change: Setting.json in the data folder, the application
// configuration, the application lists (SpecialApp.js and its kind: a JSON
// list of names), the language configuration (Lang.cfg) and the translation
// table (Lang.json). Each is fed the same bytes, then read back as the
// application does.

#include <json/value.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/json_helpers.h"
#include "fuzz/fuzz_scratch.h"
#include "penpanel/base/base_state.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/panel_model.h"

namespace {

const fuzz::ScratchDir& Scratch() {
  static const fuzz::ScratchDir scratch("fuzz_penpanel_cfg");
  return scratch;
}

QString PathOf(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

void ReadSettingsBack() {
  bool shift = false, ctrl = false, alt = false, win = false;
  int key = 0;
  penpanel::GetShowWndHotKey(shift, ctrl, alt, win, key);
  penpanel::GetChangeScrHotKey(shift, ctrl, alt, win, key);
  penpanel::IsAutoInstallUpdate();
  penpanel::IsShareAndCheckData();
  penpanel::SkinFolderFor(penpanel::GetSkin());
  penpanel::IsRecvAdviseMsg();
  penpanel::IsEnableFeedback();
  penpanel::IsEnableInject();
  penpanel::IsEnableDeletAppTip();
  penpanel::IsVisibleEnableInject();
  penpanel::IsFirstInstall();
  penpanel::GetSettingLanguage();
}

void ReadAppCfgBack() {
  penpanel::GetBrandName();
  penpanel::GetCfgAppMailName();
  penpanel::GetDriverMailName();
  penpanel::GetWndTitle();
  penpanel::GetServerUrl();
  penpanel::GetCustomerCode();
  penpanel::IsKeyboardMode();
  penpanel::HasPluginUrl();
  penpanel::GetUpdateListUrl();
}

}  // namespace

// Setting.json lives below $XDG_DATA_HOME: a scratch folder, set before the
// data folder is first asked for.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static penpanel::InstalledLogFile logFile;
  static penpanel::InstalledBaseState baseState;
  static penpanel::InstalledModel model;
  setenv("XDG_DATA_HOME", Scratch().path().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));

  const std::filesystem::path settings = penpanel::GetSettingFilePath().toStdString();
  std::error_code ec;
  std::filesystem::create_directories(settings.parent_path(), ec);
  {
    std::ofstream out(settings, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  penpanel::LoadSettings();
  ReadSettingsBack();

  Json::Value doc;
  if (penpanel::ParseJsonText(bytes, doc, penpanel::kJsonUtf8)) {
    penpanel::LoadAppCfg(doc);
    ReadAppCfgBack();
    // Lang.cfg names the language.
    penpanel::SetLanguage(QString::fromStdString(foundation::json::GetString(doc, "LangType")).trimmed());
  }
  penpanel::LoadAppCfg(Json::Value());

  // An application list as the lists read it.
  QString listPath = PathOf(Scratch().Write("SpecialApp.js", data, size));
  Json::Value list;
  if (penpanel::ReadJsonFile(listPath, list, penpanel::kJsonUtf8) && list.isArray()) {
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) (void)foundation::json::AsString(list[i]);
  }

  Json::Value table;
  if (penpanel::LoadLangFile(PathOf(Scratch().Write("Lang.json", data, size)), table)) {
    penpanel::SetLangTable(table);
    penpanel::Translate(QStringLiteral("设置"));
    penpanel::FindSourceText(QStringLiteral("Settings"));
    std::vector<penpanel::LanguageItem> items;
    penpanel::GetLanguageList(items);
    penpanel::GetSupportedLanguages(size ? data[0] | data[size - 1] << 8 : 0, items);
  }
  penpanel::SetLangTable(Json::Value());
  return 0;
}
