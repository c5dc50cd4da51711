#include "platform/device/linux/uevent.h"

#include <cstring>

namespace platform::linuxdev {

std::string Uevent::Var(const std::string& key) const {
  auto it = vars.find(key);
  return it == vars.end() ? std::string() : it->second;
}

bool ParseUevent(const char* data, size_t size, Uevent& out) {
  if (!data || size == 0) return false;
  // The header "action@devpath" ends at the first zero byte.
  const char* end = data + size;
  const char* headerEnd = static_cast<const char*>(std::memchr(data, '\0', size));
  if (!headerEnd) return false;
  const std::string header(data, headerEnd);
  if (header.find('@') == std::string::npos) return false;
  Uevent ev;
  for (const char* p = headerEnd + 1; p < end;) {
    const char* zero = static_cast<const char*>(std::memchr(p, '\0', static_cast<size_t>(end - p)));
    const std::string item(p, zero ? zero : end);
    const size_t eq = item.find('=');
    if (eq != std::string::npos && eq > 0) ev.vars[item.substr(0, eq)] = item.substr(eq + 1);
    if (!zero) break;
    p = zero + 1;
  }
  ev.action = ev.Var("ACTION");
  ev.devpath = ev.Var("DEVPATH");
  ev.subsystem = ev.Var("SUBSYSTEM");
  if (ev.action.empty() || ev.devpath.empty() || ev.subsystem.empty()) return false;
  out = std::move(ev);
  return true;
}

}  // namespace platform::linuxdev
