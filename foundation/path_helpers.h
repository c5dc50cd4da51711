#pragma once
// Parts of path texts and folder tests. Path texts may come from files or
// peers written with either separator, so "/" and "\" both separate here;
// the parts are returned as they stand in the text.

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

// The part after the last separator; empty when there is none (a bare name).
std::string GetFileNameOfPath(std::string_view path);
// GetFileNameOfPath without the part from its last point on.
std::string GetFileTitleOfPath(std::string_view path);
// The part after the last point; empty when there is no point or the last
// point lies in a folder name.
std::string GetFileExtOfPath(std::string_view path);
// The part before the last separator; empty when there is none.
std::string GetParentFolder(std::string_view path);

class ZPath {
 public:
  static bool IsFolderExist(const std::string& path);
  // True when the folder exists afterwards (made with every missing parent).
  static bool CreateFolder(const std::string& path);
  // True for an existing regular file (its size into `size` when asked).
  // There is no archive attribute or file-system redirection to consider.
  static bool IsFileExistNoRedirect(const std::string& path, uint64_t* size = nullptr);
};

}  // namespace foundation
