#pragma once
// Setting.json, the user's application settings in the data folder: every key
// declared once with its type, its default when missing and its reading rule.
// Penpanel reads and writes the file; Pensetup writes "EnableFeedback" (as 1 or
// 0) and reads "Skin"; Uninstall reads "Skin" and "Language"; Penfetch reads
// "EnableFeedback". Each writer keeps its own text form.

#include <json/value.h>

#include <cstdint>
#include <string>

namespace foundation::setting_file {

inline constexpr const char *kFileName = "Setting.json";

// How a value of another type than the key's own counts when read.
enum class Rule {
  kStrict, // only a value of the key's type counts; anything else gives the
           // default
  kLoose,  // a boolean also counts as a number (true when not 0); an integer
           // also as a real or boolean
};

struct BoolKey {
  const char *key;
  bool def;
  Rule rule;
};
struct IntKey {
  const char *key;
  int def;
  Rule rule;
};
struct TextKey {
  const char *key;
  const char *def;
};

// A global hot key: an object of "Shift", "Ctrl", "Alt", "Win" (booleans) and
// "Key" (the one-byte key code; a letter's code is its upper-case letter).
struct HotKey {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool win = false;
  uint8_t key = 0;
  bool operator==(const HotKey &) const = default;
};
struct HotKeyKey {
  const char *key;
  HotKey def;
};

// The table of Setting.json.
inline constexpr HotKeyKey kShowWndHotKey{
    "HotKey", {false, true, true, false, 'T'}}; // Ctrl+Alt+T
inline constexpr HotKeyKey kChangeScrHotKey{
    "HotKey_ChangeScr", {false, true, true, false, 'H'}}; // Ctrl+Alt+H
inline constexpr BoolKey kAutoInstallUpdate{"AutoInstallUpdate", false,
                                            Rule::kStrict};
inline constexpr BoolKey kShareAndCheckData{"ShareAndCheckData", false,
                                            Rule::kStrict};
// 0 selects the light skin; Penpanel takes any other value for dark, the tool
// programs only 1.
inline constexpr IntKey kSkin{"Skin", 0, Rule::kLoose};
inline constexpr BoolKey kRecvAdviseMsg{"RecvAdviseMsg", true, Rule::kStrict};
// Penfetch reads it by the loose rule (ReadLoose): Pensetup writes 1 or 0.
inline constexpr BoolKey kEnableFeedback{"EnableFeedback", true, Rule::kStrict};
inline constexpr BoolKey kEnableInject{"EnableInject", false, Rule::kLoose};
inline constexpr BoolKey kEnableDeletAppTip{"EnableDeletAppTip", true,
                                            Rule::kLoose};
inline constexpr BoolKey kVisibleEnableInject{"IsVisible_OptName_EnableInject",
                                              false, Rule::kLoose};
inline constexpr BoolKey kFirstInstall{"IsFirstInstall", true, Rule::kLoose};
inline constexpr TextKey kLanguage{"Language", ""};

// Readers of a loaded document (any JSON value; a missing key gives the
// default).
bool Read(const Json::Value &doc, const BoolKey &k);
// The value by the loose rule whatever the key's own rule.
bool ReadLoose(const Json::Value &doc, const BoolKey &k);
int Read(const Json::Value &doc, const IntKey &k);
std::string Read(const Json::Value &doc, const TextKey &k);
// The stored hot key and true when it counts (an object with "Key"; a missing
// modifier is false), else the default and false.
bool Read(const Json::Value &doc, const HotKeyKey &k, HotKey &out);

// Writers into a document (made an object when it is none).
void Write(Json::Value &doc, const BoolKey &k, bool on);
// Pensetup's form of "EnableFeedback": the flag as the integer 1 or 0.
void WriteAsInt(Json::Value &doc, const BoolKey &k, bool on);
void Write(Json::Value &doc, const IntKey &k, int value);
void Write(Json::Value &doc, const TextKey &k, const std::string &text);
void Write(Json::Value &doc, const HotKeyKey &k,
           const HotKey &value); // "Key" stored as 0 to 255

// Reads the file as UTF-8 JSON; false, and `doc` an empty object, when it is
// missing, not JSON or not an object.
bool Load(const std::string &path, Json::Value &doc);

} // namespace foundation::setting_file
