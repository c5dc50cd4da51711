#include "platform/system/sim/sim_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/core/file_io.h"
#include "platform/core/json_util.h"

namespace platform::sim {

constexpr uint64_t kMaxSimFileBytes = 16ull << 20;

Result<Json::Value> ReadJsonFile(const std::filesystem::path& file) {
  Result<std::string> text = ReadWholeFile(file, kMaxSimFileBytes);
  if (!text) return text.error();
  Json::Value out;
  if (!json::Parse(*text, out)) return SysError{EINVAL, "parse " + file.string()};
  return out;
}

Result<void> AppendJsonLine(const std::filesystem::path& file, const Json::Value& value) {
  std::string line = json::ToCompact(value) + "\n";
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return LastSysError("open " + file.string());
  ssize_t n;
  do {
    n = write(fd, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  std::optional<SysError> failed;
  if (n < 0) failed = LastSysError("write " + file.string());
  else if (n != static_cast<ssize_t>(line.size())) failed = SysError{EIO, "write " + file.string()};
  if (close(fd) != 0 && !failed) failed = LastSysError("close " + file.string());
  if (failed) return *failed;
  return {};
}

}  // namespace platform::sim
