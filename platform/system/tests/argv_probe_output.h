#pragma once
// Reads what pensuite_argv_probe wrote: its folder, "leader"/"member" and its
// arguments after the output path.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/file_io.h"

namespace testing_support {

struct ProbeOutput {
  std::string cwd;
  bool sessionLeader = false;
  std::vector<std::string> args;
};

inline std::optional<ProbeOutput> ReadProbeOutput(const std::filesystem::path& file) {
  auto raw = platform::ReadWholeFile(file);
  if (!raw) return std::nullopt;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < raw->size()) {
    size_t end = raw->find('\0', start);
    if (end == std::string::npos) return std::nullopt;
    fields.push_back(raw->substr(start, end - start));
    start = end + 1;
  }
  if (fields.size() < 2) return std::nullopt;
  ProbeOutput out;
  out.cwd = fields[0];
  out.sessionLeader = fields[1] == "leader";
  out.args.assign(fields.begin() + 2, fields.end());
  return out;
}

}  // namespace testing_support
