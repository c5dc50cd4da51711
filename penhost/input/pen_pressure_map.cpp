#include "penhost/input/pen_pressure_map.h"

#include "penhost/settings/pen_settings.h"

#include <algorithm>

namespace penhost::input {

ZPenPressureMap::ZPenPressureMap(settings::ZPenSettings& pen, std::string modelCode,
                                 uint32_t maxPressure)
    : m_Pen(pen), m_ModelCode(std::move(modelCode)), m_MaxPressure(maxPressure) {}

void ZPenPressureMap::BuildAllPenCurves(const std::vector<std::string>& appPaths) {
  std::vector<int> penIds;
  m_Pen.GetPenIDs(m_ModelCode, penIds);
  const int sensitivity = m_Pen.GetMaxPressSensitivity(m_ModelCode);
  std::lock_guard lock(m_Lock);
  m_AppPaths = appPaths;
  m_Sensitivity = sensitivity;
  for (int penId : penIds) BuildLocked(penId, appPaths, true);
}

void ZPenPressureMap::BuildPenCurves(int penId, const std::vector<std::string>& appPaths,
                                     bool clear) {
  const int sensitivity = m_Pen.GetMaxPressSensitivity(m_ModelCode);
  std::lock_guard lock(m_Lock);
  if (clear) m_Curves.clear();
  m_AppPaths = appPaths;
  m_Sensitivity = sensitivity;
  BuildLocked(penId, appPaths, true);
}

void ZPenPressureMap::BuildLocked(int penId, const std::vector<std::string>& appPaths,
                                  bool replaceAllApp) {
  AppTables& tables = m_Curves[penId];
  if (replaceAllApp || !tables.count(kAllAppCurve))
    m_Pen.BuildPressureCurve(m_ModelCode, penId, "", m_MaxPressure, tables[kAllAppCurve]);
  for (const std::string& path : appPaths) {
    if (tables.count(path)) continue;
    m_Pen.BuildPressureCurve(m_ModelCode, penId, path, m_MaxPressure, tables[path]);
  }
}

uint32_t ZPenPressureMap::MapPressure(int penId, std::string_view appPath, uint32_t p) {
  // Pressure beyond the device's maximum is its maximum: the outputs scale by it.
  // A device without a maximum keeps its raw value.
  if (p >= m_MaxPressure) return m_MaxPressure == 0 ? p : m_MaxPressure;
  std::lock_guard lock(m_Lock);
  auto pen = m_Curves.find(penId);
  if (pen == m_Curves.end()) {
    BuildLocked(penId, m_AppPaths, false);
    pen = m_Curves.find(penId);
  }
  const AppTables& tables = pen->second;
  auto table = tables.find(appPath);
  if (table == tables.end()) table = tables.find(std::string_view(kAllAppCurve));
  if (table != tables.end() && p < table->second.size()) p = table->second[p];
  if (m_Sensitivity > 1)
    p = static_cast<uint32_t>(p * (m_Sensitivity / kSensitivityDivisor + 1.0));
  return std::min(p, m_MaxPressure);
}

}  // namespace penhost::input
