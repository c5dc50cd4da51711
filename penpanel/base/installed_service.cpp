#include "penpanel/base/installed_service.h"

#include <cstdio>
#include <cstdlib>

namespace penpanel {

void AbortUninstalledService(const char* service) {
  std::fprintf(stderr, "penpanel: %s is used before the application installed it\n", service);
  std::abort();
}

}  // namespace penpanel
