#include "foundation/path_helpers.h"

#include <filesystem>
#include <system_error>

namespace foundation {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kSeparators = "/\\";
}

std::string GetFileNameOfPath(std::string_view path) {
  size_t sep = path.find_last_of(kSeparators);
  if (sep == std::string_view::npos) return {};
  return std::string(path.substr(sep + 1));
}

std::string GetFileTitleOfPath(std::string_view path) {
  std::string name = GetFileNameOfPath(path);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string GetFileExtOfPath(std::string_view path) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  size_t sep = path.find_last_of(kSeparators);
  if (sep != std::string_view::npos && dot < sep) return {};
  return std::string(path.substr(dot + 1));
}

std::string GetParentFolder(std::string_view path) {
  size_t sep = path.find_last_of(kSeparators);
  if (sep == std::string_view::npos) return {};
  return std::string(path.substr(0, sep));
}

bool ZPath::IsFolderExist(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool ZPath::CreateFolder(const std::string& path) {
  if (path.empty()) return false;
  if (IsFolderExist(path)) return true;
  std::error_code ec;
  fs::create_directories(path, ec);
  return IsFolderExist(path);
}

bool ZPath::IsFileExistNoRedirect(const std::string& path, uint64_t* size) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  if (size) {
    uintmax_t n = fs::file_size(path, ec);
    *size = ec ? 0 : static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace foundation
