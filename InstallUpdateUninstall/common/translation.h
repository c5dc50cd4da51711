#pragma once
// The tool programs' translation table: Lang.json maps each Chinese source
// text to {language name: text}. The language is chosen once at start-up from
// the user's locale, and Lang.cfg beside the program can force another.

#include <cstdint>
#include <string>

namespace tools {

inline constexpr const char* kLangTableEntry = "Lang.json";
inline constexpr const char* kLangPackName = "data.rs";
inline constexpr const char* kLangCfgName = "Lang.cfg";
inline constexpr const char* kLangResourceType = "JSON";

// Reads Lang.json from data.rs in `programDir` (empty = this program's
// folder), else the resource kLangResourceType/`resourceId` of `module`;
// chooses the language either way. False leaves the table empty.
bool LoadTranslationTable(const std::string& module, int resourceId, const std::string& programDir = {});

// The Windows language identifier for a POSIX locale name ("zh_TW.UTF-8" ->
// 0x0404, "de_DE" -> 0x0407); 0x0409 (English) when unknown.
uint16_t LanguageIdFromLocale(const std::string& locale);
// The language id of this process's locale (LC_ALL, LC_MESSAGES, LANG).
uint16_t UserDefaultUILanguage();
// The table's language name for a language id ("TCN", "CN", "German", ...).
std::string LanguageNameForId(uint16_t langId);
// From the user's locale, then "LangType" of Lang.cfg in `programDir`.
void ChooseUiLanguage(uint16_t langId, const std::string& programDir = {});

// Trimmed; empty is ignored.
void SetLanguage(const std::string& name);
std::string GetLanguage();
// The translation for the current language; the source when there is none.
std::string TranslateText(const std::string& source);

}  // namespace tools
