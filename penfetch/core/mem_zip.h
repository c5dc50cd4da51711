#pragma once
// A zip archive with one entry, written into memory.

#include <string>

namespace penfetch {

// The archive bytes; empty when the writer failed.
std::string ZipOneEntry(const std::string& entryName, const std::string& content);

}  // namespace penfetch
