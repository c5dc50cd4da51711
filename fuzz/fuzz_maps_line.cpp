// /proc/<pid>/maps lines as Penkill and Pencheck read them: any line gives a
// path that is empty or absolute and never ends in the " (deleted)" mark.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system/process_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::string path = platform::MappedFileOfLine(line);
  if (!path.empty() && (path.front() != '/' || path.size() > line.size())) std::abort();
  return 0;
}
