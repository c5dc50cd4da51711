#pragma once
// Type-checked JSON for the programs: the platform layer's helpers under the
// name the foundation and the programs use.

#include "platform/core/json_util.h"

namespace foundation {
namespace json = platform::json;
}  // namespace foundation
