#include "InstallUpdateUninstall/common/reg_store.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <system_error>

#include <sys/types.h>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "platform/core/atomic_file.h"
#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/ipc/named_mutex.h"
#include "platform/system/process.h"

namespace tools {
namespace fs = std::filesystem;
namespace json = platform::json;

namespace {

constexpr const char* kTypeString = "REG_SZ";
constexpr const char* kTypeDword = "REG_DWORD";
constexpr const char* kTypeQword = "REG_QWORD";

const char* HiveName(RegRoot root) { return root == RegRoot::kLocalMachine ? "HKLM" : "HKCU"; }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "a/b\\c\\" -> "a\\b\\c": one separator, none at either end.
std::string NormalKey(const std::string& key) {
  std::string out;
  for (char c : key) {
    char s = c == '/' ? '\\' : c;
    if (s == '\\' && (out.empty() || out.back() == '\\')) continue;
    out += s;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

bool SameText(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// Machine keys are for every user to read, a user's own keys for that user.
constexpr mode_t kMachineHiveMode = 0644;
constexpr mode_t kUserHiveMode = 0600;
constexpr fs::perms kMachineFolderPerms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec;

// Makes the missing levels of `folder`, readable by all when `shared`
// whatever the process's umask.
bool MakeFolder(const fs::path& folder, bool shared) {
  std::error_code ec;
  fs::path at;
  for (const fs::path& part : folder) {
    at /= part;
    if (fs::is_directory(at, ec)) continue;
    if (!fs::create_directory(at, ec) && !fs::is_directory(at, ec)) return false;
    if (shared) fs::permissions(at, kMachineFolderPerms, ec);
  }
  return true;
}

// One hive file, read and written whole under the store's lock. The
// superuser neither reads nor writes one below a folder another user has a
// say in.
class Hive {
 public:
  Hive(fs::path file, RegRoot root)
      : m_File(std::move(file)),
        m_Root(root),
        m_Usable(!platform::IsRunAsAdmin() || platform::IsPathOwnedHere(m_File)),
        m_Mutex("RegStore_" + std::to_string(std::hash<std::string>{}(m_File.string()))) {
    m_Mutex.Lock(-1);
    if (m_Usable) {
      Json::Value doc;
      auto text = platform::ReadWholeFile(m_File);
      if (text && json::Parse(*text, doc) && json::Member(doc, "keys").isArray()) m_Keys = doc["keys"];
    }
    if (!m_Keys.isArray()) m_Keys = Json::Value(Json::arrayValue);
  }
  ~Hive() { m_Mutex.Unlock(); }

  Json::Value* Find(const std::string& key) {
    std::string want = Lower(NormalKey(key));
    for (auto& entry : m_Keys) {
      if (entry.isObject() && Lower(json::GetString(entry, "path")) == want) return &entry;
    }
    return nullptr;
  }

  Json::Value& Create(const std::string& key) {
    if (Json::Value* found = Find(key)) return *found;
    Json::Value entry(Json::objectValue);
    entry["path"] = NormalKey(key);
    entry["values"] = Json::Value(Json::arrayValue);
    return m_Keys.append(entry);
  }

  Json::Value& Keys() { return m_Keys; }

  bool Save() {
    const bool machine = m_Root == RegRoot::kLocalMachine;
    if (!m_Usable || !MakeFolder(m_File.parent_path(), machine)) return false;
    Json::Value doc(Json::objectValue);
    doc["keys"] = m_Keys;
    auto file = platform::AtomicFile::Create(m_File, machine ? kMachineHiveMode : kUserHiveMode);
    return file && (*file)->Write(json::ToStyled(doc)) && (*file)->Commit();
  }

 private:
  fs::path m_File;
  RegRoot m_Root;
  bool m_Usable;
  platform::NamedMutex m_Mutex;
  Json::Value m_Keys;
};

bool SameTextIn(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& s) { return SameText(s, name); });
}

Json::Value ValueToJson(const std::string& name, const RegValue& value) {
  Json::Value v(Json::objectValue);
  v["name"] = name;
  switch (value.type) {
    case RegValue::Type::kString:
      v["type"] = kTypeString;
      v["data"] = value.text;
      break;
    case RegValue::Type::kDword:
      v["type"] = kTypeDword;
      v["data"] = Json::UInt64(value.number & 0xFFFFFFFFull);
      break;
    case RegValue::Type::kQword:
      v["type"] = kTypeQword;
      v["data"] = Json::UInt64(value.number);
      break;
  }
  v["bytes"] = value.byteCount;
  return v;
}

RegValue ValueFromJson(const Json::Value& v) {
  RegValue out;
  std::string type = json::GetString(v, "type");
  const Json::Value& data = json::Member(v, "data");
  if (type == kTypeDword || type == kTypeQword) {
    out.type = type == kTypeDword ? RegValue::Type::kDword : RegValue::Type::kQword;
    out.number = data.isUInt64() ? data.asUInt64() : 0;
  } else {
    out.text = json::AsString(data);
  }
  out.byteCount = json::GetUInt(v, "bytes");
  return out;
}

}  // namespace

ZRegStore::ZRegStore(fs::path folder) : m_MachineFolder(folder), m_UserFolder(std::move(folder)) {}

ZRegStore::ZRegStore(fs::path machineFolder, fs::path userFolder, fs::path sharedMachineFolder)
    : m_MachineFolder(std::move(machineFolder)),
      m_UserFolder(std::move(userFolder)),
      m_SharedMachineFolder(std::move(sharedMachineFolder)) {}

fs::path ZRegStore::HiveFile(RegRoot root) const {
  const fs::path& folder = root == RegRoot::kLocalMachine ? m_MachineFolder : m_UserFolder;
  return folder / (std::string(HiveName(root)) + ".json");
}

std::vector<fs::path> ZRegStore::ReadFiles(RegRoot root) const {
  std::vector<fs::path> files{HiveFile(root)};
  if (root == RegRoot::kLocalMachine && !m_SharedMachineFolder.empty() && m_SharedMachineFolder != m_MachineFolder)
    files.push_back(m_SharedMachineFolder / (std::string(HiveName(root)) + ".json"));
  return files;
}

bool ZRegStore::CreateKey(RegRoot root, const std::string& key) {
  if (NormalKey(key).empty()) return false;
  Hive hive(HiveFile(root), root);
  if (hive.Find(key) != nullptr) return true;
  hive.Create(key);
  return hive.Save();
}

bool ZRegStore::KeyExists(RegRoot root, const std::string& key) const {
  const auto files = ReadFiles(root);
  return std::any_of(files.begin(), files.end(), [&](const fs::path& file) {
    Hive hive(file, root);
    return hive.Find(key) != nullptr;
  });
}

bool ZRegStore::SetValue(RegRoot root, const std::string& key, const std::string& name,
                         const RegValue& value) {
  if (NormalKey(key).empty()) return false;
  Hive hive(HiveFile(root), root);
  Json::Value& values = hive.Create(key)["values"];
  for (auto& v : values) {
    if (SameText(json::GetString(v, "name"), name)) {
      v = ValueToJson(json::GetString(v, "name"), value);
      return hive.Save();
    }
  }
  values.append(ValueToJson(name, value));
  return hive.Save();
}

std::optional<RegValue> ZRegStore::GetValue(RegRoot root, const std::string& key,
                                            const std::string& name) const {
  for (const auto& v : Values(root, key)) {
    if (SameText(v.name, name)) return v.value;
  }
  return std::nullopt;
}

std::vector<RegNamedValue> ZRegStore::Values(RegRoot root, const std::string& key) const {
  std::vector<RegNamedValue> out;
  std::vector<std::string> names;
  for (const fs::path& file : ReadFiles(root)) {
    Hive hive(file, root);
    const Json::Value* entry = hive.Find(key);
    if (entry == nullptr) continue;
    for (const auto& v : json::Member(*entry, "values")) {
      if (!v.isObject() || SameTextIn(names, json::GetString(v, "name"))) continue;
      names.push_back(json::GetString(v, "name"));
      out.push_back({names.back(), ValueFromJson(v)});
    }
  }
  return out;
}

std::vector<std::string> ZRegStore::SubKeys(RegRoot root, const std::string& key) const {
  std::vector<std::string> out;
  std::string prefix = Lower(NormalKey(key));
  if (!prefix.empty()) prefix += '\\';
  for (const fs::path& file : ReadFiles(root)) {
    Hive hive(file, root);
    for (const auto& entry : hive.Keys()) {
      std::string path = json::GetString(entry, "path");
      if (Lower(path).rfind(prefix, 0) != 0) continue;
      std::string rest = path.substr(prefix.size());
      std::string child = rest.substr(0, rest.find('\\'));
      if (!child.empty() && !SameTextIn(out, child)) out.push_back(child);
    }
  }
  return out;
}

bool ZRegStore::DeleteValue(RegRoot root, const std::string& key, const std::string& name) {
  Hive hive(HiveFile(root), root);
  Json::Value* entry = hive.Find(key);
  if (entry == nullptr) return false;
  Json::Value kept(Json::arrayValue);
  bool found = false;
  for (const auto& v : (*entry)["values"]) {
    if (SameText(json::GetString(v, "name"), name)) {
      found = true;
    } else {
      kept.append(v);
    }
  }
  if (!found) return false;
  (*entry)["values"] = kept;
  return hive.Save();
}

bool ZRegStore::DeleteTree(RegRoot root, const std::string& key) {
  std::string want = Lower(NormalKey(key));
  if (want.empty()) return false;
  Hive hive(HiveFile(root), root);
  Json::Value kept(Json::arrayValue);
  bool found = false;
  for (const auto& entry : hive.Keys()) {
    std::string path = Lower(json::GetString(entry, "path"));
    if (path == want || path.rfind(want + '\\', 0) == 0) {
      found = true;
    } else {
      kept.append(entry);
    }
  }
  if (!found) return false;
  hive.Keys() = kept;
  return hive.Save();
}

ZRegStore RegStore() {
  const SystemPaths& p = Paths();
  return ZRegStore(p.stateDir / "registry", p.userStateDir / "registry", p.machineStateDir / "registry");
}

}  // namespace tools
