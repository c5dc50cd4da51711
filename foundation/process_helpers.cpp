#include "foundation/process_helpers.h"

#include <filesystem>
#include <system_error>

#include "foundation/log_file.h"
#include "platform/system/command_line.h"
#include "platform/system/process.h"

namespace foundation {
namespace fs = std::filesystem;

std::string GetProcessImagePath(uint32_t pid) { return platform::GetProcessImagePath(pid); }

bool IsRunAsAdmin() { return platform::IsRunAsAdmin(); }

bool RunProgram(int show, bool elevated, const std::string& path, const std::string& params) {
  (void)show;
  if (path.empty()) return false;
  std::error_code ec;
  fs::path program = fs::absolute(path, ec);
  if (ec || !fs::is_regular_file(program, ec)) return false;
  const std::vector<std::string> args = platform::SplitCommandLine(params);
  if (!elevated) return platform::SpawnDetached(program, args, program.parent_path()).ok();
  const platform::Result<int> started = platform::SpawnElevated(program, args, program.parent_path());
  if (!started) LogFile().WriteLog("elevated start skipped: " + started.error().Text());
  return started.ok();
}

bool StartProcess(const std::string& application, const std::vector<std::string>& args, int* error,
                  platform::StartShow show) {
  const platform::Result<int> started = platform::SpawnDetached(application, args, {}, show);
  if (error) *error = started ? 0 : started.error().code;
  return started.ok();
}

}  // namespace foundation
