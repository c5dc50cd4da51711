#pragma once
// Fixtures of Penfetch's tests: the configuration pack, a system root of
// their own (roaming and temporary folders), and reading mail-peer's output.

#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace penfetch_test {

inline constexpr const char* kTestBrand = "NORVI";
// The name of this user's data folder of Penfetch: "NORVI-<uid>".
std::string DataFolderName();

// cfg/AppCfg.json of a test: the brand, the two service addresses.
Json::Value TestAppCfg(const std::string& urlAd, const std::string& urlServer);
// Writes <programDir>/Res.rs holding cfg/AppCfg.json = `cfg`.
void WriteResPack(const std::filesystem::path& programDir, const Json::Value& cfg);

// Every system path of the tool layer below a fresh folder (with its tmp/
// made), restored when the object ends.
class ScopedFetchRoot {
 public:
  ScopedFetchRoot();
  ~ScopedFetchRoot();
  const std::filesystem::path& path() const { return m_Dir.path(); }
  // Penfetch's data folder in that root.
  std::filesystem::path DataDir() const { return path() / "tmp" / DataFolderName(); }
  std::filesystem::path UserDt() const { return path() / "home/.config" / kTestBrand / "data/user.dt"; }

 private:
  testing_support::TempDir m_Dir;
};

// The "json" of every line mail-peer wrote to `file`.
std::vector<Json::Value> ReadPeerMails(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);

}  // namespace penfetch_test
