#pragma once
// Per-application Wintab rules: the program-name lists of WintabMapMode.ini
// that give a context its application class (1 SAI, 2 SAI2, 3 SmoothDraw3,
// 4 PS) or take its pkButtons away. Read once at start, never changed after.

#include <json/value.h>

#include <string>
#include <string_view>
#include <vector>

namespace penhost::wintab {

inline constexpr int kAppClassNone = 0;
inline constexpr int kAppClassSai = 1;
inline constexpr int kAppClassSai2 = 2;
inline constexpr int kAppClassSmoothDraw3 = 3;
inline constexpr int kAppClassPs = 4;

inline constexpr size_t kMaxWindowTextChars = 1024;
inline constexpr const char* kWintabMapModeFile = "WintabMapMode.ini";

class ZWintabAppRules {
 public:
  // Reads the lists from the file (JSON); a missing or malformed file leaves
  // every list empty. Only the first call reads.
  void LoadWintabAppRules(const std::string& path);
  void LoadFromJson(const Json::Value& doc);

  // The class of a context whose window has `caption` and whose executable
  // is `exePath`. `tracedText` receives the text the window is known by.
  int ClassifyWintabApp(std::string_view caption, std::string_view exePath, std::string& tracedText) const;
  // Whether the executable's file title begins with a "Disable_pkButtons" entry.
  bool IsButtonsDisabledApp(std::string_view exePath) const;

 private:
  bool m_Loaded = false;
  std::vector<std::string> m_Sai;
  std::vector<std::string> m_Sai2;
  std::vector<std::string> m_SmoothDraw3;
  std::vector<std::string> m_Ps;
  std::vector<std::string> m_NoButtons;
};

}  // namespace penhost::wintab
