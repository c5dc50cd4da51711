#include "foundation/process_helpers.h"

#include <filesystem>
#include <system_error>

#include "platform/system/command_line.h"
#include "platform/system/process.h"

namespace foundation {
namespace fs = std::filesystem;

std::string GetProcessImagePath(uint32_t pid) { return platform::GetProcessImagePath(pid); }

bool IsRunAsAdmin() { return platform::IsRunAsAdmin(); }

bool RunProgram(int show, bool elevated, const std::string& path, const std::string& params) {
  (void)show;
  if (elevated || path.empty()) return false;
  std::error_code ec;
  fs::path program = fs::absolute(path, ec);
  if (ec || !fs::is_regular_file(program, ec)) return false;
  return platform::SpawnDetached(program, platform::SplitCommandLine(params), program.parent_path()).ok();
}

bool StartProcess(const std::string& application, const std::vector<std::string>& args, int* error,
                  platform::StartShow show) {
  const platform::Result<int> started = platform::SpawnDetached(application, args, {}, show);
  if (error) *error = started ? 0 : started.error().code;
  return started.ok();
}

}  // namespace foundation
