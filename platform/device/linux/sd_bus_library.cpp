#include "platform/device/linux/sd_bus_library.h"

#include <dlfcn.h>

#include <mutex>

namespace platform::linuxdev {
namespace {

// Debian's runtime package's name of the library (no development link needed).
constexpr const char* kLibrary = "libsystemd.so.0";

SdBusLibrary g_Library;
bool g_Loaded = false;

bool Resolve(void* handle) {
  bool all = true;
#define PENSUITE_SD_BUS_RESOLVE(name)                                         \
  g_Library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  all = all && g_Library.name != nullptr;
  PENSUITE_SD_BUS_CALLS(PENSUITE_SD_BUS_RESOLVE)
#undef PENSUITE_SD_BUS_RESOLVE
  return all;
}

}  // namespace

const SdBusLibrary* LoadSdBus() {
  static std::once_flag once;
  // Kept loaded for the process's life: a bus made once may be made again.
  std::call_once(once, [] {
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    g_Loaded = handle && Resolve(handle);
    if (handle && !g_Loaded) dlclose(handle);
  });
  return g_Loaded ? &g_Library : nullptr;
}

const SdBusLibrary& SdBus() { return g_Library; }

}  // namespace platform::linuxdev
