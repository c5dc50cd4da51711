// A drawing program for the tests: loads the Wintab library given as its
// argument ("load <path>": dlopen, so the library's code runs as in an
// application; "map <path>": only maps the file) and waits to be ended.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::strcmp(argv[1], "load") == 0) {
    void* library = dlopen(argv[2], RTLD_NOW);
    if (library == nullptr) {
      std::fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
  } else {
    int fd = open(argv[2], O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return 1;
    if (mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0) == MAP_FAILED) return 1;
    close(fd);
  }
  for (int i = 0; i < 600; ++i) sleep(1);
  return 0;
}
