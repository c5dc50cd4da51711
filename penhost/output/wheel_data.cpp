#include <json/value.h>

#include <span>

#include "foundation/identity.h"
#include "penhost/output/pen_output.h"
#include "platform/core/json_util.h"
#include "platform/window/endpoint.h"

namespace penhost::output {
namespace {

// A wheel overlay that does not answer must not hold up the read worker.
constexpr uint32_t kWheelSendTimeoutMs = 1000;

}  // namespace

std::string WheelDataJson(const ZWheelData& data) {
  Json::Value param;
  param["X"] = data.X;
  param["Y"] = data.Y;
  param["KeyMap"] = Json::UInt(data.KeyMap);
  param["Rotate"] = Json::UInt(data.Rotate);
  param["MaxX"] = data.MaxX;
  param["MaxY"] = data.MaxY;
  Json::Value root;
  root["cmd"] = "WheelData";
  root["param"] = param;
  return platform::json::ToCompact(root);
}

bool SendWheelData(platform::WindowHandle wheelWnd, const ZWheelData& data) {
  if (wheelWnd == 0) return false;
  const std::string text = WheelDataJson(data);
  // The terminating zero travels with the text.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
  return platform::SendCopyData(wheelWnd, foundation::kWheelMarker, foundation::kWheelMarker, bytes,
                                kWheelSendTimeoutMs)
      .has_value();
}

}  // namespace penhost::output
