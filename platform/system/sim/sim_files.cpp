#include "platform/system/sim/sim_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/file_io.h"
#include "platform/core/json_util.h"

namespace platform::sim {

constexpr uint64_t kMaxSimFileBytes = 16ull << 20;

bool ReadJsonFile(const std::filesystem::path& file, Json::Value& out) {
  out = Json::Value();
  auto text = ReadWholeFile(file, kMaxSimFileBytes);
  return text && json::Parse(*text, out);
}

bool AppendJsonLine(const std::filesystem::path& file, const Json::Value& value) {
  std::string line = json::ToCompact(value) + "\n";
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ssize_t n;
  do {
    n = write(fd, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  bool ok = n == static_cast<ssize_t>(line.size());
  if (close(fd) != 0) ok = false;
  return ok;
}

}  // namespace platform::sim
