#include "penhost/input/dev_path_filters.h"

#include <cstdio>

#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"

namespace penhost::input {

namespace {

constexpr size_t kMinPathParts = 6;
constexpr const char* kBleVendorMark = "vid&02256c";
constexpr const char* kBleServiceMark = "bthledevice#";
constexpr const char* kBleServiceVendorMark = "dev_vid&02256c";

std::string VidMark(uint16_t vendorId) {
  char text[16];
  std::snprintf(text, sizeof text, "vid_%04x", vendorId);
  return text;
}

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

bool MatchVendorPath(uint16_t vendorId, std::string_view path) {
  return Has(foundation::ToLowerAscii(path), VidMark(vendorId));
}

bool MatchDataPath(uint16_t vendorId, std::string_view path) {
  const std::string lower = foundation::ToLowerAscii(path);
  return (Has(lower, VidMark(vendorId)) && Has(lower, "&mi_00")) || Has(lower, kBleVendorMark);
}

bool MatchBleHidPath(std::string_view path) { return Has(foundation::ToLowerAscii(path), kBleVendorMark); }

bool MatchFeatureColPath(uint16_t vendorId, std::string_view path) {
  const std::string lower = foundation::ToLowerAscii(path);
  return Has(lower, VidMark(vendorId)) && Has(lower, "&mi_00&col02");
}

bool MatchBleServicePath(std::string_view path) {
  const std::string lower = foundation::ToLowerAscii(path);
  return Has(lower, kBleServiceMark) && Has(lower, kBleServiceVendorMark);
}

std::string ParseHIDPath(std::string_view dataPath, const std::vector<std::string>& allPaths) {
  const std::vector<std::string> own = foundation::SplitText(dataPath, "&");
  for (const std::string& candidate : allPaths) {
    if (!MatchFeatureColPath(kVendorId, candidate)) continue;
    const std::vector<std::string> other = foundation::SplitText(candidate, "&");
    if (other.size() != own.size() || own.size() < kMinPathParts) continue;
    if (own[0] == other[0] && own[1] == other[1] && own[4] == other[4]) return candidate;
  }
  return {};
}

}  // namespace penhost::input
