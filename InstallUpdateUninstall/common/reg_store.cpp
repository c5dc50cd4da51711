#include "InstallUpdateUninstall/common/reg_store.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <system_error>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/ipc/named_mutex.h"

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

// One hive file, read and written whole under the store's lock.
class Hive {
 public:
  Hive(const fs::path& folder, RegRoot root)
      : m_File(folder / (std::string(HiveName(root)) + ".json")),
        m_Mutex("RegStore_" + std::to_string(std::hash<std::string>{}(m_File.string()))) {
    m_Mutex.Lock(-1);
    if (auto text = platform::ReadWholeFile(m_File)) {
      Json::Value doc;
      if (json::Parse(*text, doc) && json::Member(doc, "keys").isArray()) m_Keys = doc["keys"];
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
    std::error_code ec;
    fs::create_directories(m_File.parent_path(), ec);
    Json::Value doc(Json::objectValue);
    doc["keys"] = m_Keys;
    return platform::ReplaceFileAtomically(m_File, json::ToStyled(doc)).ok();
  }

 private:
  fs::path m_File;
  platform::NamedMutex m_Mutex;
  Json::Value m_Keys;
};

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

ZRegStore::ZRegStore(fs::path folder) : m_Folder(std::move(folder)) {}

bool ZRegStore::CreateKey(RegRoot root, const std::string& key) {
  if (NormalKey(key).empty()) return false;
  Hive hive(m_Folder, root);
  if (hive.Find(key) != nullptr) return true;
  hive.Create(key);
  return hive.Save();
}

bool ZRegStore::KeyExists(RegRoot root, const std::string& key) const {
  Hive hive(m_Folder, root);
  return hive.Find(key) != nullptr;
}

bool ZRegStore::SetValue(RegRoot root, const std::string& key, const std::string& name,
                         const RegValue& value) {
  if (NormalKey(key).empty()) return false;
  Hive hive(m_Folder, root);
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
  Hive hive(m_Folder, root);
  const Json::Value* entry = hive.Find(key);
  if (entry == nullptr) return out;
  for (const auto& v : json::Member(*entry, "values")) {
    if (v.isObject()) out.push_back({json::GetString(v, "name"), ValueFromJson(v)});
  }
  return out;
}

std::vector<std::string> ZRegStore::SubKeys(RegRoot root, const std::string& key) const {
  std::vector<std::string> out;
  std::string prefix = Lower(NormalKey(key));
  if (!prefix.empty()) prefix += '\\';
  Hive hive(m_Folder, root);
  for (const auto& entry : hive.Keys()) {
    std::string path = json::GetString(entry, "path");
    if (Lower(path).rfind(prefix, 0) != 0) continue;
    std::string rest = path.substr(prefix.size());
    std::string child = rest.substr(0, rest.find('\\'));
    if (child.empty()) continue;
    bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& s) { return SameText(s, child); });
    if (!seen) out.push_back(child);
  }
  return out;
}

bool ZRegStore::DeleteValue(RegRoot root, const std::string& key, const std::string& name) {
  Hive hive(m_Folder, root);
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
  Hive hive(m_Folder, root);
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

ZRegStore RegStore() { return ZRegStore(Paths().stateDir / "registry"); }

}  // namespace tools
