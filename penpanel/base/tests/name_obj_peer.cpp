// Another process holding a name for the name-probe test: claims it, says
// "claimed" on stdout, and keeps it until it is ended.
//   name_obj_peer <name>

#include "penpanel/base/name_obj.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  penpanel::ZNameObj name;
  if (!name.Claim(QString::fromUtf8(argv[1]))) return 3;
  std::puts("claimed");
  std::fflush(stdout);
  for (;;) ::pause();
}
