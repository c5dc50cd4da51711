// Uninstall's reader of the Json= block on any command line: it must not
// crash, and a value it read must come back whole through the block the
// installer writes.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "platform/core/json_util.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line(reinterpret_cast<const char*>(data), size);
  Json::Value value(Json::objectValue);
  if (!uninstall::ReadCmdLineJson(line, value)) return 0;
  Json::Value back;
  Check(uninstall::ReadCmdLineJson("uninstall " + tools::JsonToCmdLine(value), back));
  Check(platform::json::ToCompact(back) == platform::json::ToCompact(value));
  return 0;
}
