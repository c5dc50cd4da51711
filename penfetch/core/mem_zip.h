#pragma once
// A zip archive with one entry, written by minizip into memory. The memory
// grows as the writer needs it, so the headers always fit.

#include <string>

namespace penfetch {

// The archive bytes; empty when the writer failed.
std::string ZipOneEntry(const std::string& entryName, const std::string& content);

}  // namespace penfetch
