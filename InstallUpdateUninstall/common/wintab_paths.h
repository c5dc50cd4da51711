#pragma once
// Where the Wintab library's system copies live: "lib" and "lib32" of the
// Windows folder (system_paths.h) stand for System32 and SysWOW64.

#include <string>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "foundation/identity.h"

namespace tools {

inline constexpr const char* kWintabLibName = foundation::kWintabLibName;
inline constexpr const char* kSystem32Dir = "lib";
inline constexpr const char* kSysWow64Dir = "lib32";

inline std::string SystemDir(const char* sub) { return ZSys::GetWindowsDir() + "/" + sub; }
inline std::string WintabSystemCopy(const char* sub) { return SystemDir(sub) + "/" + kWintabLibName; }

}  // namespace tools
