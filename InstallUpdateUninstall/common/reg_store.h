#pragma once
// ZRegStore: the file-backed stand-in for the registry that the tool programs
// write their installation entries into. One JSON file per hive ("HKLM.json",
// "HKCU.json"); each key is kept under its path, with its values in the order
// they were first written. The machine keys of a system install lie where
// every user reads them; a user's programs see their own machine keys (a
// user-level install) over those. Key paths and value names
// compare without regard to case, as the registry's do; "\" and "/" both
// separate key path parts. The registry's 32-bit and 64-bit views are one
// store here. Every change reads, edits and replaces the file whole under an
// exclusive lock on "<hive>.lock", so several programs may use the store.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools {

enum class RegRoot { kLocalMachine, kCurrentUser };

struct RegValue {
  enum class Type { kString, kDword, kQword };
  Type type = Type::kString;
  std::string text;   // kString
  uint64_t number = 0;  // kDword (32 bits used), kQword
  // Bytes the registry would record: a string's are twice its UTF-16 length
  // without the terminating zero; 4 or 8 for the numbers.
  uint32_t byteCount = 0;
};

struct RegNamedValue {
  std::string name;
  RegValue value;
};

class ZRegStore {
 public:
  // Both hives in one folder.
  explicit ZRegStore(std::filesystem::path folder);
  // Machine keys in `machineFolder`, read over those of `sharedMachineFolder`
  // (none when empty; a value of the same name is hidden), which is never
  // written; user keys in `userFolder`.
  ZRegStore(std::filesystem::path machineFolder, std::filesystem::path userFolder,
            std::filesystem::path sharedMachineFolder);

  bool CreateKey(RegRoot root, const std::string& key);
  bool KeyExists(RegRoot root, const std::string& key) const;
  // Creates the key when missing. False when the store cannot be written.
  bool SetValue(RegRoot root, const std::string& key, const std::string& name, const RegValue& value);
  std::optional<RegValue> GetValue(RegRoot root, const std::string& key, const std::string& name) const;
  // In writing order; empty when the key is missing.
  std::vector<RegNamedValue> Values(RegRoot root, const std::string& key) const;
  // Names of the direct sub-keys.
  std::vector<std::string> SubKeys(RegRoot root, const std::string& key) const;
  // False when the key or the value is missing.
  bool DeleteValue(RegRoot root, const std::string& key, const std::string& name);
  // The key with everything below it; false when it was missing. An empty key
  // path (the hive itself) is refused.
  bool DeleteTree(RegRoot root, const std::string& key);

 private:
  // The hive file a change of `root` goes to.
  std::filesystem::path HiveFile(RegRoot root) const;
  // The hive files a read of `root` sees, nearest first.
  std::vector<std::filesystem::path> ReadFiles(RegRoot root) const;

  std::filesystem::path m_MachineFolder;
  std::filesystem::path m_UserFolder;
  std::filesystem::path m_SharedMachineFolder;
};

// The store of the process's system paths: machine keys in stateDir/registry
// (a user's over those of machineStateDir/registry), user keys in
// userStateDir/registry.
ZRegStore RegStore();

}  // namespace tools
