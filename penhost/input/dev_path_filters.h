#pragma once
// Filters over device interface paths: which interfaces are the maker's data
// collections, which are their feature collections, which are the Bluetooth
// LE vendor services, and how a data collection finds its feature collection.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace penhost::input {

inline constexpr uint16_t kVendorId = 0x256C;

// Any interface of the vendor's USB devices.
bool MatchVendorPath(uint16_t vendorId, std::string_view path);
bool MatchDataPath(uint16_t vendorId, std::string_view path);
bool MatchFeatureColPath(uint16_t vendorId, std::string_view path);
// A Bluetooth LE vendor service interface of the maker's devices.
bool MatchBleServicePath(std::string_view path);
// The HID child of a Bluetooth LE tablet (identified through its service).
bool MatchBleHidPath(std::string_view path);

// The feature collection among `allPaths` that belongs to the same device as
// `dataPath`; empty when there is none.
std::string ParseHIDPath(std::string_view dataPath, const std::vector<std::string>& allPaths);

}  // namespace penhost::input
