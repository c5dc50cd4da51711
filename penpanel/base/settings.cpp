#include "penpanel/base/settings.h"

#include <json/writer.h>

#include "foundation/json_util.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/buffer_file.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/string_util.h"

namespace penpanel {
namespace {

namespace fj = foundation::json;

constexpr const char* kHotKeyShowWnd = "HotKey";
constexpr const char* kHotKeyChangeScr = "HotKey_ChangeScr";
constexpr const char* kSkinFolderLight = "skin/UI_light/";
constexpr const char* kSkinFolderDark = "skin/UI/";
// A letter's key code is the code of its upper-case letter (as in the key-name table).
constexpr uint8_t kKeyT = 'T';
constexpr uint8_t kKeyH = 'H';

Json::Value& Doc() {
  static Json::Value doc(Json::objectValue);
  return doc;
}

const Json::Value& Value(const char* key) { return fj::Member(Doc(), key); }

// Counts only when the value is a boolean.
bool StrictBool(const char* key, bool def) {
  const Json::Value& v = Value(key);
  return v.isBool() ? v.asBool() : def;
}

// Any boolean or number counts (a number is true when not 0).
bool LooseBool(const char* key, bool def) { return fj::AsBool(Value(key), def); }

void Store(const char* key, const Json::Value& value) {
  Doc()[key] = value;
  SaveSettings();
}

bool GetHotKey(const char* key, const HotKey& def, bool& shift, bool& ctrl, bool& alt, bool& win, int& code) {
  const Json::Value& obj = Value(key);
  const bool counts = obj.isObject() && obj.isMember("Key");
  const HotKey hk = counts ? HotKey{fj::GetBool(obj, "Shift"), fj::GetBool(obj, "Ctrl"), fj::GetBool(obj, "Alt"),
                                    fj::GetBool(obj, "Win"), static_cast<uint8_t>(fj::GetInt(obj, "Key") & 0xFF)}
                           : def;
  shift = hk.shift;
  ctrl = hk.ctrl;
  alt = hk.alt;
  win = hk.win;
  code = hk.key;
  return counts;
}

void SetHotKey(const char* key, bool shift, bool ctrl, bool alt, bool win, int code) {
  Json::Value obj(Json::objectValue);
  obj["Shift"] = shift;
  obj["Ctrl"] = ctrl;
  obj["Alt"] = alt;
  obj["Win"] = win;
  obj["Key"] = code & 0xFF;
  Store(key, obj);
}

}  // namespace

QString GetSettingFilePath() { return GetDataDir() + QChar('/') + QString(kSettingFile); }

bool LoadSettings() {
  QString path = GetSettingFilePath();
  Json::Value doc;
  const bool ok = ReadJsonFile(path, doc, kJsonUtf8) && doc.isObject();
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
  Json::StyledWriter writer;
#pragma GCC diagnostic pop
  return writer.write(doc);
}
}  // namespace

void SaveSettings() {
  // Other programs read this file: it is replaced whole, never torn.
  const std::string text = SettingsText(Doc());
  SaveBytesToFile(text.data(), static_cast<int>(text.size()), GetSettingFilePath());
}

HotKey GetDefaultShowWndHotKey() { return {false, true, true, false, kKeyT}; }
HotKey GetDefaultChangeScrHotKey() { return {false, true, true, false, kKeyH}; }

bool GetShowWndHotKey(bool& shift, bool& ctrl, bool& alt, bool& win, int& key) {
  return GetHotKey(kHotKeyShowWnd, GetDefaultShowWndHotKey(), shift, ctrl, alt, win, key);
}

bool GetChangeScrHotKey(bool& shift, bool& ctrl, bool& alt, bool& win, int& key) {
  return GetHotKey(kHotKeyChangeScr, GetDefaultChangeScrHotKey(), shift, ctrl, alt, win, key);
}

void SetShowWndHotKey(bool shift, bool ctrl, bool alt, bool win, int key) {
  SetHotKey(kHotKeyShowWnd, shift, ctrl, alt, win, key);
}

void SetChangeScrHotKey(bool shift, bool ctrl, bool alt, bool win, int key) {
  SetHotKey(kHotKeyChangeScr, shift, ctrl, alt, win, key);
}

bool IsAutoInstallUpdate() { return StrictBool("AutoInstallUpdate", false); }
void SetAutoInstallUpdate(bool on) { Store("AutoInstallUpdate", on); }
bool IsShareAndCheckData() { return StrictBool("ShareAndCheckData", false); }
void SetShareAndCheckData(bool on) { Store("ShareAndCheckData", on); }

int GetSkin() { return fj::AsInt(Value("Skin"), kSkinLight); }
void SetSkin(int skin) { Store("Skin", skin); }
QString SkinFolderFor(int skin) { return skin == kSkinLight ? kSkinFolderLight : kSkinFolderDark; }

bool IsRecvAdviseMsg() { return StrictBool("RecvAdviseMsg", true); }
void SaveRecvAdviseMsg(bool on) { Store("RecvAdviseMsg", on); }

bool IsEnableFeedback() { return StrictBool("EnableFeedback", true); }
void SaveEnableFeedback(bool on) { Store("EnableFeedback", on); }

bool IsEnableInject() { return LooseBool("EnableInject", false); }
void SaveEnableInject(bool on) { Store("EnableInject", on); }

bool IsEnableDeletAppTip() { return LooseBool("EnableDeletAppTip", true); }
void SetEnableDeletAppTip(bool on) { Store("EnableDeletAppTip", on); }
bool IsVisibleEnableInject() { return LooseBool("IsVisible_OptName_EnableInject", false); }
void SetVisibleEnableInject(bool on) { Store("IsVisible_OptName_EnableInject", on); }
bool IsFirstInstall() { return LooseBool("IsFirstInstall", true); }
void SetFirstInstall(bool on) { Store("IsFirstInstall", on); }

QString GetSettingLanguage() { return StdToQString(fj::GetString(Doc(), "Language")); }
void SetSettingLanguage(const QString& language) { Store("Language", QStringToStd(language)); }

}  // namespace penpanel
