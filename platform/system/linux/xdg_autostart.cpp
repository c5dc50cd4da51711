#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "platform/system/autostart.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAutoStartFolder = "autostart";
constexpr const char* kSimAutoStartDir = "autostart";
constexpr uint64_t kMaxEntryBytes = 64 * 1024;
constexpr const char* kDefaultConfigDirs = "/etc/xdg";
// The tree the tool programs install into in tests (below it the same layout as /).
constexpr const char* kSystemRootVariable = "PENSUITE_SYSTEM_ROOT";

// Characters the desktop-entry rules require to be quoted in Exec.
bool NeedsQuotes(const std::string& text) {
  if (text.empty()) return true;
  for (char c : text)
    if (std::string_view(" \t\n\"'\\><~|&;$*?#()`=%").find(c) != std::string_view::npos) return true;
  return false;
}

// Inside quotes, ", `, $ and \ take a backslash; the file's own string rules
// then double every backslash once more.
std::string EscapeForFile(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string UnescapeFromFile(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char n = text[++i];
      out += n == 'n' ? '\n' : n == 's' ? ' ' : n == 't' ? '\t' : n;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool ValidName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Entry names ignore letter case, as the other desktop's list does.
fs::path EntryFile(const fs::path& folder, const std::string& name) {
  std::string file = name;
  for (char& c : file)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folder / (file + ".desktop");
}

// What one entry file says: absent, hidden (the entry is deleted for this
// user), or the program it starts (empty when its Exec is no plain program).
struct EntryState {
  bool exists = false;
  bool hidden = false;
  std::string exePath;
};

EntryState ReadEntryFile(const fs::path& file) {
  EntryState state;
  auto text = ReadWholeFile(file, kMaxEntryBytes);
  if (!text) return state;
  state.exists = true;
  std::istringstream lines(*text);
  std::string line;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') inEntry = line == "[Desktop Entry]";
    if (!inEntry) continue;
    if (line == "Hidden=true") state.hidden = true;
    if (line.rfind("Exec=", 0) == 0 && state.exePath.empty())
      if (auto path = ParseDesktopExecValue(UnescapeFromFile(line.substr(5)))) state.exePath = *path;
  }
  return state;
}

class XdgAutoStart final : public IAutoStart {
 public:
  XdgAutoStart(fs::path folder, bool createFolder) : m_Folder(std::move(folder)), m_CreateFolder(createFolder) {}

  Result<void> SetEntry(const std::string& name, const std::string& exePath) override {
    if (Result<void> usable = CheckWritable(name); !usable) return usable;
    std::string text = "[Desktop Entry]\nType=Application\nName=" + EscapeForFile(name) +
                       "\nExec=" + EscapeForFile(DesktopExecValue(exePath)) + "\n";
    return ReplaceFileAtomically(File(name), text);
  }

  Result<void> RemoveEntry(const std::string& name) override {
    if (Result<void> usable = CheckWritable(name); !usable) return usable;
    std::error_code ec;
    if (!fs::remove(File(name), ec)) return SysError{ec ? ec.value() : ENOENT, "remove " + File(name).string()};
    return {};
  }

  Result<std::string> ReadEntry(const std::string& name) override {
    if (Result<void> folder = CheckFolder("read "); !folder) return folder.error();
    if (!ValidName(name)) return std::string();
    const EntryState entry = ReadEntryFile(File(name));
    return entry.hidden ? std::string() : entry.exePath;
  }

  // Writes an entry that deletes the system entry of the same name for this user.
  Result<void> SetHiddenEntry(const std::string& name) {
    if (Result<void> usable = CheckWritable(name); !usable) return usable;
    return ReplaceFileAtomically(File(name), "[Desktop Entry]\nType=Application\nName=" + EscapeForFile(name) +
                                                 "\nHidden=true\n");
  }
  bool HasEntryFile(const std::string& name) const { return ValidName(name) && ReadEntryFile(File(name)).exists; }

 private:
  Result<void> CheckWritable(const std::string& name) const {
    if (!ValidName(name)) return Refusal("'" + name + "' is no autostart entry name");
    if (m_CreateFolder) {
      std::error_code ec;
      fs::create_directories(m_Folder, ec);
      if (ec) return SysError{ec.value(), "create " + m_Folder.string()};
    }
    if (Result<void> folder = CheckFolder("write "); !folder) return folder;
    if (::access(m_Folder.c_str(), W_OK) != 0) return LastSysError("write " + m_Folder.string());
    return {};
  }
  // The list's folder is never created here.
  Result<void> CheckFolder(const std::string& use) const {
    struct stat st {};
    if (::stat(m_Folder.c_str(), &st) != 0) return LastSysError(use + m_Folder.string());
    if (!S_ISDIR(st.st_mode)) return SysError{ENOTDIR, use + m_Folder.string()};
    return {};
  }
  fs::path File(const std::string& name) const { return EntryFile(m_Folder, name); }

  fs::path m_Folder;
  bool m_CreateFolder;
};


// The user's list over the system's: a user entry wins over a system entry of
// the same name, and one with Hidden=true deletes it for this user.
class LayeredAutoStart final : public IAutoStart {
 public:
  LayeredAutoStart(fs::path userDir, std::vector<fs::path> systemDirs)
      : m_User(std::move(userDir), true), m_SystemDirs(std::move(systemDirs)) {}

  Result<void> SetEntry(const std::string& name, const std::string& exePath) override {
    const EntryState system = SystemEntry(name);
    if (!system.exists || system.hidden || system.exePath != exePath) return m_User.SetEntry(name, exePath);
    // The system entry starts this program already: the user's own entry (a hidden one) goes.
    if (!m_User.HasEntryFile(name)) return {};
    return m_User.RemoveEntry(name);
  }

  Result<void> RemoveEntry(const std::string& name) override {
    const EntryState system = SystemEntry(name);
    if (system.exists && !system.hidden) return m_User.SetHiddenEntry(name);
    return m_User.RemoveEntry(name);
  }

  Result<std::string> ReadEntry(const std::string& name) override {
    if (!ValidName(name)) return std::string();
    if (m_User.HasEntryFile(name)) return m_User.ReadEntry(name);
    const EntryState system = SystemEntry(name);
    return system.hidden ? std::string() : system.exePath;
  }

 private:
  // The first system folder holding the entry decides, as the desktop's search does.
  EntryState SystemEntry(const std::string& name) const {
    if (!ValidName(name)) return {};
    for (const fs::path& dir : m_SystemDirs)
      if (EntryState entry = ReadEntryFile(EntryFile(dir, name)); entry.exists) return entry;
    return {};
  }

  XdgAutoStart m_User;
  const std::vector<fs::path> m_SystemDirs;
};

}  // namespace

std::string DesktopExecValue(const std::string& exePath) {
  if (!NeedsQuotes(exePath)) return exePath;
  std::string out = "\"";
  for (char c : exePath) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::optional<std::string> ParseDesktopExecValue(const std::string& value) {
  if (value.empty()) return std::nullopt;
  if (value[0] != '"') {
    if (value.find_first_of(" \t") != std::string::npos) return std::nullopt;
    return value;
  }
  std::string out;
  for (size_t i = 1; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      out += value[++i];
    } else if (c == '"') {
      if (i + 1 != value.size()) return std::nullopt;
      return out;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

std::unique_ptr<IAutoStart> CreateXdgAutoStart(fs::path folder, bool createFolder) {
  return std::make_unique<XdgAutoStart>(std::move(folder), createFolder);
}

fs::path UserAutoStartDir() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return fs::path(config) / kAutoStartFolder;
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && home[0] == '/' ? home : "/") / ".config" / kAutoStartFolder;
}

std::vector<fs::path> SystemAutoStartDirs() {
  const char* root = std::getenv(kSystemRootVariable);
  const fs::path base = root != nullptr && root[0] == '/' ? fs::path(root) : fs::path();
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : kDefaultConfigDirs;
  std::vector<fs::path> out;
  std::istringstream parts(list);
  for (std::string dir; std::getline(parts, dir, ':');) {
    if (dir.empty() || dir[0] != '/') continue;  // relative entries are invalid
    out.push_back(base.empty() ? fs::path(dir) / kAutoStartFolder : base / dir.substr(1) / kAutoStartFolder);
  }
  return out;
}

std::unique_ptr<IAutoStart> CreateLayeredAutoStart(fs::path userDir, std::vector<fs::path> systemDirs) {
  return std::make_unique<LayeredAutoStart>(std::move(userDir), std::move(systemDirs));
}

std::unique_ptr<IAutoStart> CreateAutoStart(const Environment& env) {
  if (env.simDir) return CreateXdgAutoStart(*env.simDir / kSimAutoStartDir);
  return CreateLayeredAutoStart(UserAutoStartDir(), SystemAutoStartDirs());
}

}  // namespace platform
