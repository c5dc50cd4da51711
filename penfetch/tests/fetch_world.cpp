/*
 * Builds the surroundings a test needs and reads back what the processes left there. TestAppCfg
 * makes the configuration that WriteResPack zips into the program folder, and ScopedFetchRoot
 * swaps the process-wide system paths for its lifetime. The readers take plain files and open them
 * anew at each call.
 */
#include "penfetch/tests/fetch_world.h"

#include <fstream>
#include <sstream>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "foundation/json_helpers.h"
#include "foundation/tests/logcfg_zip_writer.h"
#include "platform/system/process_list.h"

namespace penfetch_test {

namespace fs = std::filesystem;

Json::Value TestAppCfg(const std::string& urlAd, const std::string& urlServer) {
  Json::Value cfg(Json::objectValue);
  cfg["BrandName"] = kTestBrand;
  cfg["Mail_CfgApp"] = "NORVI_CfgAppMail";
  cfg["Mail_Server"] = "NORVI_ServerMail";
  cfg["Url_Ad"] = urlAd;
  cfg["Url_Server"] = urlServer;
  return cfg;
}

std::string DataFolderName() { return std::string(kTestBrand) + "-" + std::to_string(platform::CurrentUid()); }

void WriteResPack(const fs::path& programDir, const Json::Value& cfg) {
  logcfg_test::WriteZip(programDir / "Res.rs", {{"cfg/AppCfg.json", foundation::json::ToStyled(cfg)}});
}

ScopedFetchRoot::ScopedFetchRoot() {
  fs::create_directories(path() / "tmp");
  tools::InstallSystemPaths(tools::MakeSystemPaths(path(), false));
}

// Goes back to the environment's paths, not to those in force before the constructor ran, so two
// of these objects must not overlap.
ScopedFetchRoot::~ScopedFetchRoot() { tools::InstallSystemPaths(tools::SystemPathsFromEnvironment()); }

std::vector<Json::Value> ReadPeerMails(const fs::path& file) {
  std::vector<Json::Value> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    Json::Value v;
    // A line that fails to parse or has no "json" member is dropped, so there may be fewer entries
    // than lines.
    if (foundation::json::Parse(line, v) && v.isMember("json")) out.push_back(v["json"]);
  }
  return out;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace penfetch_test
