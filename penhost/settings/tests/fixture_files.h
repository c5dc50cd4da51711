#pragma once
// Small helpers of the settings tests: write a user's settings file and read it back.

#include "foundation/sys_helpers.h"
#include "platform/core/file_io.h"

#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace settings_test {

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  return platform::ReadWholeFile(path).value_or("");
}

inline Json::Value ReadJson(const std::filesystem::path& path) {
  Json::Value v;
  foundation::ReadJsonFile(path.string(), v, foundation::kJsonTextUtf8);
  return v;
}

}  // namespace settings_test
