/*
 * Forwards the property search to the platform layer, which takes name before value.
 */
#include "foundation/find_wnd.h"

#include "platform/window/endpoint.h"

namespace foundation {

platform::WindowHandle FindWndByProp(uint64_t value, const std::string& name) {
  return platform::FindWindowByProp(name, value);
}

}  // namespace foundation
