// Loads a Wintab library as an application does: wintab32-load <library>
// [connect]. Prints "bits <n>" (this program's width), "version <text>" and,
// with "connect", "connected" when the library reached Penhost. Exit 0 when
// everything asked for worked, 1 when the library cannot be loaded, 2 when
// it did not connect.

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <library> [connect]\n", argv[0]);
    return 1;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::printf("cannot load: %s\n", dlerror());
    return 1;
  }
  std::printf("bits %d\n", static_cast<int>(sizeof(void*) * 8));
  using VersionFn = const char* (*)();
  using OpenFn = void* (*)();
  using CloseFn = void (*)(void*);
  auto version = reinterpret_cast<VersionFn>(dlsym(library, "WTLibraryVersion"));
  auto open = reinterpret_cast<OpenFn>(dlsym(library, "WTClientOpen"));
  auto close = reinterpret_cast<CloseFn>(dlsym(library, "WTClientClose"));
  if (version == nullptr || open == nullptr || close == nullptr) {
    std::printf("missing entry points\n");
    return 1;
  }
  std::printf("version %s\n", version());
  int result = 0;
  if (argc > 2 && std::strcmp(argv[2], "connect") == 0) {
    void* client = open();
    std::printf(client != nullptr ? "connected\n" : "not connected\n");
    if (client == nullptr) result = 2;
    close(client);
  }
  std::fflush(stdout);
  dlclose(library);
  return result;
}
