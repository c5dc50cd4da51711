#pragma once
// ZPenToolMap: brush or eraser per application, as the tool functions of the
// keys switch it; read by the Windows Ink and injection outputs with every
// sample. The key is the application path when the device has its own section
// for it in the key configuration, else "Brush_AllApp". Entries live as long
// as the process.
//
// m_Lock guards m_Tools; the key configuration's lock is taken (by HasAppCfg)
// before it, never inside it.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace penhost::settings {
class ZEKeyCfg;
}

namespace penhost::keys {

inline constexpr const char* kAllAppToolKey = "Brush_AllApp";

class ZPenToolMap {
 public:
  explicit ZPenToolMap(const settings::ZEKeyCfg& cfg);

  // 2 becomes 1, anything else (a missing entry too) becomes 2.
  void ToggleEraserTool(std::string_view modelCode, std::string_view appPath);
  void SetEraserTool(std::string_view modelCode, std::string_view appPath, bool on);
  // kPenToolBrush or kPenToolEraser; brush when nothing is stored.
  int GetPenTool(std::string_view appPath, std::string_view modelCode) const;

 private:
  std::string ToolKey(std::string_view modelCode, std::string_view appPath) const;

  const settings::ZEKeyCfg& m_Cfg;
  mutable std::mutex m_Lock;
  std::map<std::string, int, std::less<>> m_Tools;
};

}  // namespace penhost::keys
