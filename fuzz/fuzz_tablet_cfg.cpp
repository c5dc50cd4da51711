// TabletCfg.dt and TabletLayout.dt as a data pack may carry them: loaded, then
// every look-up for the models they name (and a few they do not).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "penhost/settings/tablet_desc.h"

namespace {

// The two fixed names count towards this, so a document adds at most 6 of its own.
constexpr size_t kMaxModelsTried = 8;

// A document that is not an object yields just the fixed names, since jsoncpp's getMemberNames
// does not accept arrays or plain values.
std::vector<std::string> ModelCodes(const Json::Value& doc) {
  std::vector<std::string> out{"NORVI_DEV07", ""};
  if (!doc.isObject()) return out;
  for (const std::string& name : doc.getMemberNames()) {
    if (out.size() >= kMaxModelsTried) break;
    out.push_back(name);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace penhost::settings;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ZTabletDesc desc;
  desc.LoadTabletCfgText(text);
  desc.LoadTabletLayoutText(text);
  std::vector<std::string> models = ModelCodes(desc.CfgDocument());
  // Both lists begin with the fixed names, so those are looked up twice and the loop below runs at
  // most 16 times.
  for (const std::string& m : ModelCodes(desc.LayoutDocument())) models.push_back(m);
  for (const std::string& model : models) {
    ZDevCfgInfo cfg;
    desc.GetDevCfgInfo(model, cfg);
    ZTabletLayout layout;
    desc.LoadLayoutOfDev(model, layout);
    ZKeyItem key;
    for (uint8_t code : {0, 1, 7, 255}) desc.GetLayoutKeyName(model, code, key);
    desc.FindSoftKeyAt(model, 100, 100, 1000, 1000);
    // Negative, huge and zero arguments reach the position arithmetic with values an ordinary
    // screen would not give.
    desc.FindSoftKeyAt(model, -5, 1 << 30, 0, 1);
    desc.IsPenOutsideSoftKeys(500, 500, model, 1000, 1000);
  }
  // Runs from -1 to 2, so a negative index is asked for too.
  for (int pen = -1; pen < 3; ++pen) desc.GetPenKeyIndex(pen);
  return 0;
}
