#include "platform/display/sim/sim_displays.h"

#include <json/value.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/core/file_io.h"
#include "platform/core/json_util.h"

namespace platform {
namespace {

constexpr uint64_t kMaxFileBytes = 1u << 20;
constexpr int kDefaultDpi = 96;

// The file is written by tests and the demo, but it is still outside input:
// members are read through the type-checked helpers.
using json::Member;

std::optional<int32_t> IntMember(const Json::Value& obj, const char* key) {
  const Json::Value& v = Member(obj, key);
  if (!v.isInt()) return std::nullopt;
  return v.asInt();
}

std::optional<std::string> StringMember(const Json::Value& obj, const char* key) {
  const Json::Value& v = Member(obj, key);
  if (!v.isString()) return std::nullopt;
  return v.asString();
}

std::optional<DisplayRect> RectMember(const Json::Value& obj, const char* key) {
  const Json::Value& r = Member(obj, key);
  auto left = IntMember(r, "left");
  auto top = IntMember(r, "top");
  auto right = IntMember(r, "right");
  auto bottom = IntMember(r, "bottom");
  if (!left || !top || !right || !bottom) return std::nullopt;
  return DisplayRect{*left, *top, *right, *bottom};
}

Json::Value ReadDesktop(const std::filesystem::path& file) {
  Json::Value root;
  auto text = ReadWholeFile(file, kMaxFileBytes);
  if (!text || !json::Parse(*text, root)) return {};
  return root;
}

struct SimMonitor {
  MonitorDevice device;
  int dpi = kDefaultDpi;
};

std::vector<SimMonitor> ReadMonitors(const std::filesystem::path& file) {
  std::vector<SimMonitor> out;
  const Json::Value root = ReadDesktop(file);
  const Json::Value& list = Member(root, "monitors");
  if (!list.isArray()) return out;
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    const Json::Value& m = list[i];
    auto name = StringMember(m, "name");
    auto rect = RectMember(m, "rect");
    if (!name || !rect) continue;
    SimMonitor sim;
    sim.device.name = std::move(*name);
    sim.device.enumRect = *rect;
    sim.device.monitorRect = *rect;
    sim.device.workRect = RectMember(m, "work").value_or(*rect);
    const Json::Value& primary = Member(m, "primary");
    sim.device.primary = primary.isBool() && primary.asBool();
    const Json::Value& handle = Member(m, "handle");
    sim.device.handle = handle.isUInt64() ? handle.asUInt64() : uint64_t{i} + 1;
    sim.dpi = IntMember(m, "dpi").value_or(kDefaultDpi);
    out.push_back(std::move(sim));
  }
  return out;
}

}  // namespace

SimDisplays::SimDisplays(std::filesystem::path simDir) : m_File(std::move(simDir) / kSimDisplaysFile) {}

std::vector<DisplayDevice> SimDisplays::EnumDisplaySettings() {
  std::vector<DisplayDevice> out;
  const Json::Value root = ReadDesktop(m_File);
  const Json::Value& list = Member(root, "displays");
  if (!list.isArray()) return out;
  for (const Json::Value& d : list) {
    auto name = StringMember(d, "name");
    auto x = IntMember(d, "x");
    auto y = IntMember(d, "y");
    auto width = IntMember(d, "width");
    auto height = IntMember(d, "height");
    if (!name || !x || !y || !width || !height) continue;
    out.push_back(DisplayDevice{std::move(*name), *x, *y, *width, *height});
  }
  return out;
}

std::vector<MonitorDevice> SimDisplays::EnumMonitors() {
  std::vector<MonitorDevice> out;
  for (SimMonitor& m : ReadMonitors(m_File)) out.push_back(std::move(m.device));
  return out;
}

int SimDisplays::GetMonitorDpi(uint64_t handle) {
  for (const SimMonitor& m : ReadMonitors(m_File)) {
    if (m.device.handle == handle) return m.dpi;
  }
  return 0;
}

}  // namespace platform
