// What the advertisement service, a download server and Penpanel's mail may
// send Penfetch: the service's replies, Content-Range values, download
// addresses turned into file names, and a usage record built around any
// received record. None may crash; a file name never leaves its folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "InstallUpdateUninstall/common/system_paths.h"
#include "foundation/json_helpers.h"
#include "fuzz/fuzz_scratch.h"
#include "foundation/sys_helpers.h"
#include "penfetch/core/ad_query.h"
#include "penfetch/core/syn_down.h"
#include "penfetch/core/user.h"
#include "platform/display/displays.h"

namespace {

class OneScreen final : public platform::IDisplays {
 public:
  std::vector<platform::DisplayDevice> EnumDisplaySettings() override { return {{"A", 0, 0, 1920, 1080}}; }
  std::vector<platform::MonitorDevice> EnumMonitors() override {
    return {{1, "A", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
  }
  int GetMonitorDpi(uint64_t) override { return 96; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The user's identifier file of the usage record lands in a scratch root, never the real home.
  static fuzz::ScratchDir scratch("fuzz_penfetch_replies");
  static const bool rooted = [] {
    tools::InstallSystemPaths(tools::MakeSystemPaths(scratch.path(), false));
    return true;
  }();
  (void)rooted;
  const std::string text(reinterpret_cast<const char*>(data), size);

  Json::Value ad;
  if (penfetch::ParseAdReply(text, ad) && !ad.isObject()) std::abort();
  Json::Value list;
  if (penfetch::ParseLoopAdReply(text, list) && !list.isArray()) std::abort();

  if (penfetch::ParseContentRangeTotal(text) < -1) std::abort();

  const std::string name = penfetch::DownloadFileName(text);
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
    std::abort();

  Json::Value mail;
  if (foundation::ParseJsonText(text, mail, foundation::kJsonTextUtf8)) {
    OneScreen screens;
    const Json::Value& payload = foundation::json::Member(mail, "data");
    const Json::Value record = penfetch::BuildUsageRecord(foundation::json::Member(payload, "Record"),
                                                          foundation::json::GetString(payload, "RDCode"), screens,
                                                          "Linux", 1);
    if (!record.isObject() || !record.isMember("SystemInfo")) std::abort();
    (void)foundation::json::ToStyled(record);
  }
  return 0;
}
