/*
 * Maps the system's absolute paths below an optional root folder taken from the environment.
 */
#include "platform/core/system_root.h"

#include <cstdlib>

namespace platform {
namespace fs = std::filesystem;

fs::path SystemRoot() {
  const char* value = std::getenv(kSystemRootVariable);
  if (value == nullptr || value[0] != '/') return {};
  return fs::path(value);
}

fs::path BelowRoot(const fs::path& root, const fs::path& absolute) {
  if (root.empty()) return absolute;
  // The leading slash must go: appending an absolute path would replace root altogether.
  return root / absolute.relative_path();
}

fs::path WindowsDir(const fs::path& root, bool systemWide, const fs::path& home) {
  if (systemWide) return BelowRoot(root, "/usr/local");
  return (root.empty() ? home : root / "home") / ".local";
}

}  // namespace platform
