#pragma once
// A simulated desktop for the display tests: writes displays.json into a
// folder of its own and reads it through the simulation backend.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/json_helpers.h"
#include "platform/core/file_io.h"
#include "platform/display/sim/sim_displays.h"
#include "tests/support/temp_dir.h"

namespace displays_testing {

struct SimDisplay {
  std::string name;
  int32_t x, y, width, height;
};

struct SimMonitor {
  std::string name;
  platform::DisplayRect rect;
  bool primary = false;
  int dpi = 96;
  uint64_t handle = 0;  // 0: the backend's default (position + 1)
};

class SimDesktop {
 public:
  platform::IDisplays& displays() { return m_Displays; }

  bool Write(const std::vector<SimDisplay>& displays, const std::vector<SimMonitor>& monitors) {
    Json::Value root(Json::objectValue);
    Json::Value& d = root["displays"] = Json::Value(Json::arrayValue);
    for (const SimDisplay& s : displays) {
      Json::Value v;
      v["name"] = s.name;
      v["x"] = s.x;
      v["y"] = s.y;
      v["width"] = s.width;
      v["height"] = s.height;
      d.append(v);
    }
    Json::Value& m = root["monitors"] = Json::Value(Json::arrayValue);
    for (const SimMonitor& s : monitors) {
      Json::Value v;
      v["name"] = s.name;
      v["rect"]["left"] = s.rect.left;
      v["rect"]["top"] = s.rect.top;
      v["rect"]["right"] = s.rect.right;
      v["rect"]["bottom"] = s.rect.bottom;
      v["primary"] = s.primary;
      v["dpi"] = s.dpi;
      if (s.handle) v["handle"] = Json::UInt64(s.handle);
      m.append(v);
    }
    return platform::ReplaceFileAtomically(m_Dir.path() / platform::kSimDisplaysFile, foundation::json::ToCompact(root)).ok();
  }

  // One screen seen the same way in both views.
  bool WriteSame(const std::vector<SimMonitor>& monitors) {
    std::vector<SimDisplay> displays;
    for (const SimMonitor& m : monitors)
      displays.push_back({m.name, m.rect.left, m.rect.top, m.rect.right - m.rect.left, m.rect.bottom - m.rect.top});
    return Write(displays, monitors);
  }

 private:
  testing_support::TempDir m_Dir;
  platform::SimDisplays m_Displays{m_Dir.path()};
};

}  // namespace displays_testing
