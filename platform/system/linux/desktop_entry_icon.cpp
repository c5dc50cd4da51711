#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/system/client_windows.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxEntryBytes = 64 * 1024;
constexpr size_t kMaxEntriesPerFolder = 8192;
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

std::vector<fs::path> ApplicationDirs() {
  std::vector<fs::path> dirs;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome != nullptr && dataHome[0] == '/') dirs.push_back(fs::path(dataHome) / "applications");
  else if (home != nullptr && home[0] == '/') dirs.push_back(fs::path(home) / ".local/share/applications");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::istringstream parts(dataDirs != nullptr && dataDirs[0] != '\0' ? dataDirs : kDefaultDataDirs);
  for (std::string dir; std::getline(parts, dir, ':');)
    if (!dir.empty() && dir[0] == '/') dirs.push_back(fs::path(dir) / "applications");
  return dirs;
}

// The program of an Exec value: its first word (quotes group), past an "env"
// with its NAME=value settings.
std::string ExecProgram(const std::string& exec) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted && c == '\\' && i + 1 < exec.size()) {
      word += exec[++i];
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  size_t at = 0;
  if (at < words.size() && fs::path(words[at]).filename() == "env") {
    ++at;
    while (at < words.size() && words[at].find('=') != std::string::npos) ++at;
  }
  return at < words.size() ? words[at] : std::string();
}

// The Icon of one entry file when it starts a program named `exeName`.
std::optional<std::string> IconIfStarts(const fs::path& file, const std::string& exeName) {
  auto text = ReadWholeFile(file, kMaxEntryBytes);
  if (!text) return std::nullopt;
  std::istringstream lines(*text);
  std::string line, icon;
  bool inEntry = false, starts = false, hidden = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
    if (!inEntry) continue;
    if (line.rfind("Icon=", 0) == 0) icon = line.substr(5);
    if (line == "Hidden=true") hidden = true;
    for (const char* key : {"Exec=", "TryExec="}) {
      const std::string k = key;
      if (line.rfind(k, 0) == 0 && fs::path(ExecProgram(line.substr(k.size()))).filename() == exeName) starts = true;
    }
  }
  if (!starts || hidden || icon.empty()) return std::nullopt;
  return icon;
}

}  // namespace

std::optional<std::string> FindDesktopEntryIcon(const std::string& exePath) {
  const std::string exeName = fs::path(exePath).filename().string();
  if (exeName.empty()) return std::nullopt;
  for (const fs::path& dir : ApplicationDirs()) {
    std::error_code ec;
    size_t seen = 0;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end && seen < kMaxEntriesPerFolder;
         it.increment(ec), ++seen) {
      if (it->path().extension() != ".desktop" || !it->is_regular_file(ec)) continue;
      if (auto icon = IconIfStarts(it->path(), exeName)) return icon;
    }
  }
  return std::nullopt;
}

}  // namespace platform
