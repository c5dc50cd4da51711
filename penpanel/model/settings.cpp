/*
 * Reads and changes the user's settings in the JSON document held by the installed model. Loading
 * fills that document from the file or leaves it an empty object; getters then read it through
 * typed keys, which supply the default where a stored value does not count. Setters go through one
 * helper that changes the document and writes the whole file at once, so members without a key
 * here survive a save.
 */
#include "penpanel/model/settings.h"

#include <json/writer.h>

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/string_util.h"
#include "penpanel/model/panel_model.h"

namespace penpanel {
namespace {

namespace sf = foundation::setting_file;

constexpr const char* kSkinFolderLight = "skin/UI_light/";
constexpr const char* kSkinFolderDark = "skin/UI/";

Json::Value& Doc() { return TheModel().settings.doc; }

// Writes the file on every call, even for an unchanged value, so setting three values costs three
// whole writes.
template <typename Key, typename T>
void Store(const Key& key, const T& value) {
  sf::Write(Doc(), key, value);
  SaveSettings();
}

// All five outputs are assigned even when the result is false, so a caller can show them without
// checking it.
bool GetHotKey(const sf::HotKeyKey& key, bool& shift, bool& ctrl, bool& alt, bool& win, int& code) {
  HotKey hk;
  const bool counts = sf::Read(Doc(), key, hk);
  shift = hk.shift;
  ctrl = hk.ctrl;
  alt = hk.alt;
  win = hk.win;
  code = hk.key;
  return counts;
}

void SetHotKey(const sf::HotKeyKey& key, bool shift, bool ctrl, bool alt, bool win, int code) {
  // A key code is kept in one byte: 340 (0x154) would be stored as 0x54, that is 84.
  Store(key, HotKey{shift, ctrl, alt, win, static_cast<uint8_t>(code & 0xFF)});
}

}  // namespace

QString GetSettingFilePath() { return GetDataDir() + QChar('/') + QString(kSettingFile); }

bool LoadSettings() {
  QString path = GetSettingFilePath();
  Json::Value doc;
  // Valid JSON whose root is not an object, such as [1,2], counts as a failed load too, since the
  // settings are members.
  const bool ok = ReadJsonFile(path, doc, kJsonUtf8) && doc.isObject();
  // A failed load drops what was held before; the file itself stays as it is until the next save
  // replaces it.
  Doc() = ok ? doc : Json::Value(Json::objectValue);
  return ok;
}

namespace {
// The styled writer's form, which other programs and people read: one member
// per line, three-space indentation, an object's brace on its member's line,
// a closing newline.
std::string SettingsText(const Json::Value& doc) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // JsonCpp marks this writer as deprecated, hence the silenced warning; another writer's spacing
  // would change the file's form.
  Json::StyledWriter writer;
#pragma GCC diagnostic pop
  return writer.write(doc);
}
}  // namespace

void SaveSettings() {
  // Other programs read this file: it is replaced whole, never torn.
  const std::string text = SettingsText(Doc());
  // The count leaves out the string's closing zero, so the file ends with the newline, unlike
  // EKeySetting.dt.
  SaveBytesToFile(text.data(), static_cast<int>(text.size()), GetSettingFilePath());
}

HotKey GetDefaultShowWndHotKey() { return sf::kShowWndHotKey.def; }
HotKey GetDefaultChangeScrHotKey() { return sf::kChangeScrHotKey.def; }

bool GetShowWndHotKey(bool& shift, bool& ctrl, bool& alt, bool& win, int& key) {
  return GetHotKey(sf::kShowWndHotKey, shift, ctrl, alt, win, key);
}

bool GetChangeScrHotKey(bool& shift, bool& ctrl, bool& alt, bool& win, int& key) {
  return GetHotKey(sf::kChangeScrHotKey, shift, ctrl, alt, win, key);
}

void SetShowWndHotKey(bool shift, bool ctrl, bool alt, bool win, int key) {
  SetHotKey(sf::kShowWndHotKey, shift, ctrl, alt, win, key);
}

void SetChangeScrHotKey(bool shift, bool ctrl, bool alt, bool win, int key) {
  SetHotKey(sf::kChangeScrHotKey, shift, ctrl, alt, win, key);
}

bool IsAutoInstallUpdate() { return sf::Read(Doc(), sf::kAutoInstallUpdate); }
void SetAutoInstallUpdate(bool on) { Store(sf::kAutoInstallUpdate, on); }
bool IsShareAndCheckData() { return sf::Read(Doc(), sf::kShareAndCheckData); }
void SetShareAndCheckData(bool on) { Store(sf::kShareAndCheckData, on); }

// A stored value of another kind, such as the text "dark", reads as the default 0.
int GetSkin() { return sf::Read(Doc(), sf::kSkin); }
void SetSkin(int skin) { Store(sf::kSkin, skin); }
QString SkinFolderFor(int skin) { return skin == kSkinLight ? kSkinFolderLight : kSkinFolderDark; }

bool IsRecvAdviseMsg() { return sf::Read(Doc(), sf::kRecvAdviseMsg); }
void SaveRecvAdviseMsg(bool on) { Store(sf::kRecvAdviseMsg, on); }
bool IsEnableFeedback() { return sf::Read(Doc(), sf::kEnableFeedback); }
void SaveEnableFeedback(bool on) { Store(sf::kEnableFeedback, on); }
bool IsEnableInject() { return sf::Read(Doc(), sf::kEnableInject); }
void SaveEnableInject(bool on) { Store(sf::kEnableInject, on); }

bool IsEnableDeletAppTip() { return sf::Read(Doc(), sf::kEnableDeletAppTip); }
void SetEnableDeletAppTip(bool on) { Store(sf::kEnableDeletAppTip, on); }
bool IsVisibleEnableInject() { return sf::Read(Doc(), sf::kVisibleEnableInject); }
void SetVisibleEnableInject(bool on) { Store(sf::kVisibleEnableInject, on); }
bool IsFirstInstall() { return sf::Read(Doc(), sf::kFirstInstall); }
void SetFirstInstall(bool on) { Store(sf::kFirstInstall, on); }

QString GetSettingLanguage() { return StdToQString(sf::Read(Doc(), sf::kLanguage)); }
void SetSettingLanguage(const QString& language) { Store(sf::kLanguage, QStringToStd(language)); }

}  // namespace penpanel
