#pragma once
// ZPenPressureMap: a tablet's pressure tables per pen and application, built
// from the pens' curves, and the per-sample pressure mapping through the
// table and the sensitivity gain. One lock guards the tables; MapPressure
// neither allocates nor asks the settings model on the sample path.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace penhost::settings {
class ZPenSettings;
}

namespace penhost::input {

// Application key of the table that serves every application without its own.
inline constexpr const char* kAllAppCurve = "AllApp";
// Sensitivity s above 1 multiplies by s / 10 + 1.
inline constexpr double kSensitivityDivisor = 10.0;

class ZPenPressureMap {
 public:
  ZPenPressureMap(settings::ZPenSettings& pen, std::string modelCode, uint32_t maxPressure);

  // Tables of every configured pen: "AllApp" and each of `appPaths` not yet built.
  void BuildAllPenCurves(const std::vector<std::string>& appPaths);
  // For `penId`: "AllApp" (replaced) and each of `appPaths` not yet built;
  // `clear` empties every table first. Also reads the sensitivity again.
  void BuildPenCurves(int penId, const std::vector<std::string>& appPaths, bool clear);
  // Raw pressure → output pressure for that pen and application, never above MaxPressure.
  uint32_t MapPressure(int penId, std::string_view appPath, uint32_t p);

 private:
  using Table = std::vector<uint32_t>;
  using AppTables = std::map<std::string, Table, std::less<>>;
  void BuildLocked(int penId, const std::vector<std::string>& appPaths, bool replaceAllApp);

  settings::ZPenSettings& m_Pen;
  const std::string m_ModelCode;
  const uint32_t m_MaxPressure;
  std::mutex m_Lock;  // guards everything below
  std::map<int, AppTables> m_Curves;
  std::vector<std::string> m_AppPaths;  // as last given, for a lazy build in MapPressure
  int m_Sensitivity = 0;
};

}  // namespace penhost::input
