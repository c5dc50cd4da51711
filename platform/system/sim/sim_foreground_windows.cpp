#include <json/value.h>

#include "platform/system/sim/sim_desktop.h"
#include "platform/system/sim/sim_files.h"

namespace platform {
namespace {

// Window ids: 1 is the foreground window, 2 + i the i-th child listed.
constexpr DesktopWindowId kForegroundId = 1;
constexpr DesktopWindowId kFirstChildId = 2;

class SimForegroundWindows final : public IForegroundWindows {
 public:
  explicit SimForegroundWindows(std::filesystem::path file) : m_File(std::move(file)) {}

  DesktopWindowId GetForegroundWindow() override {
    Json::Value doc;
    return sim::ReadJsonFile(m_File, doc) && doc.isObject() ? kForegroundId : 0;
  }

  std::string GetWindowProcessPath(DesktopWindowId window) override {
    Json::Value doc;
    if (!sim::ReadJsonFile(m_File, doc) || !doc.isObject()) return {};
    if (window == kForegroundId) return StringOf(sim::MemberOf(doc, "path"));
    const Json::Value& child = ChildAt(doc, window);
    return child.isString() ? child.asString() : StringOf(sim::MemberOf(child, "path"));
  }

  std::vector<DesktopWindowId> GetVisibleChildren(DesktopWindowId window) override {
    std::vector<DesktopWindowId> visible;
    Json::Value doc;
    if (window != kForegroundId || !sim::ReadJsonFile(m_File, doc)) return visible;
    const Json::Value& children = sim::MemberOf(doc, "children");
    if (!children.isArray()) return visible;
    for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
      const Json::Value& flag = sim::MemberOf(children[i], "visible");
      bool shown = children[i].isString() || (children[i].isObject() && (!flag.isBool() || flag.asBool()));
      if (shown) visible.push_back(kFirstChildId + i);
    }
    return visible;
  }

 private:
  static std::string StringOf(const Json::Value& v) { return v.isString() ? v.asString() : std::string(); }

  static const Json::Value& ChildAt(const Json::Value& doc, DesktopWindowId window) {
    static const Json::Value kNull;
    const Json::Value& children = sim::MemberOf(doc, "children");
    if (!children.isArray() || window < kFirstChildId || window - kFirstChildId >= children.size())
      return kNull;
    return children[static_cast<Json::ArrayIndex>(window - kFirstChildId)];
  }

  std::filesystem::path m_File;
};

}  // namespace

std::unique_ptr<IForegroundWindows> CreateSimForegroundWindows(const std::filesystem::path& simDir) {
  return std::make_unique<SimForegroundWindows>(simDir / kSimForegroundFile);
}

}  // namespace platform
