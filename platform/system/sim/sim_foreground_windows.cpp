#include <json/value.h>
#include <sys/stat.h>

#include <mutex>

#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "platform/system/sim/sim_desktop.h"
#include "platform/system/sim/sim_files.h"

namespace platform {
namespace {

// Window ids: 1 is the foreground window, 2 + i the i-th child listed, and
// kUnderCursorId the window "underCursor" describes (far above any child).
constexpr DesktopWindowId kForegroundId = 1;
constexpr DesktopWindowId kFirstChildId = 2;
constexpr DesktopWindowId kUnderCursorId = DesktopWindowId{1} << 32;

// What tells one version of the file from the next: a rename brings a new
// inode, a rewrite in place a new time or size.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  struct timespec mtime = {};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileStamp StampOf(const std::filesystem::path& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

std::string StringOf(const Json::Value& v) { return v.isString() ? v.asString() : std::string(); }
uint32_t UIntOf(const Json::Value& v) { return v.isUInt() ? v.asUInt() : 0; }

class SimForegroundWindows final : public IForegroundWindows {
 public:
  explicit SimForegroundWindows(std::filesystem::path file) : m_File(std::move(file)) {}

  DesktopWindowId GetForegroundWindow() override {
    std::lock_guard guard(m_Lock);
    return Doc().isObject() ? kForegroundId : 0;
  }

  std::string GetWindowProcessPath(DesktopWindowId window) override {
    std::lock_guard guard(m_Lock);
    const Json::Value& w = WindowAt(window);
    return w.isString() ? w.asString() : StringOf(json::Member(w, "path"));
  }

  std::vector<DesktopWindowId> GetVisibleChildren(DesktopWindowId window) override {
    std::vector<DesktopWindowId> visible;
    std::lock_guard guard(m_Lock);
    if (window != kForegroundId) return visible;
    const Json::Value& children = json::Member(Doc(), "children");
    if (!children.isArray()) return visible;
    for (Json::ArrayIndex i = 0; i < children.size(); ++i) {
      const Json::Value& flag = json::Member(children[i], "visible");
      bool shown = children[i].isString() || (children[i].isObject() && (!flag.isBool() || flag.asBool()));
      if (shown) visible.push_back(kFirstChildId + i);
    }
    return visible;
  }

  DesktopWindowId GetWindowUnderCursor() override {
    std::lock_guard guard(m_Lock);
    const Json::Value& doc = Doc();
    if (!doc.isObject()) return 0;
    return json::Member(doc, "underCursor").isObject() ? kUnderCursorId : kForegroundId;
  }

  uint32_t GetWindowProcessId(DesktopWindowId window) override {
    std::lock_guard guard(m_Lock);
    if (window != kForegroundId && window != kUnderCursorId) return 0;
    return UIntOf(json::Member(WindowAt(window), "pid"));
  }

  // Moves when the file changes (a stat, taken outside the reading lock), so a
  // caching layer answers from what it read until then.
  uint64_t ChangeCount() override {
    const FileStamp stamp = StampOf(m_File);
    std::lock_guard guard(m_CountLock);
    if (m_Changes == 0 || !(stamp == m_CountStamp)) {
      m_CountStamp = stamp;
      ++m_Changes;
    }
    return m_Changes;
  }

  // The window under the cursor becomes the foreground window: the file is
  // rewritten whole, so a test sees that the activation happened.
  bool ActivateWindow(DesktopWindowId window) override {
    std::lock_guard guard(m_Lock);
    if (!Doc().isObject()) return false;
    if (window == kForegroundId) return true;
    const Json::Value& under = json::Member(Doc(), "underCursor");
    if (window != kUnderCursorId || !under.isObject()) return false;
    const std::string text = json::ToStyled(under);
    m_Stamp = {};  // our own write is read back like anyone else's
    m_Doc = Json::Value();
    return ReplaceFileAtomically(m_File, text).ok();
  }

 private:
  // The parsed file, read again only when it changed; null when it is
  // missing or no JSON. Called with m_Lock held.
  const Json::Value& Doc() {
    const FileStamp stamp = StampOf(m_File);
    if (!(stamp == m_Stamp) || !m_Read) {
      m_Doc = stamp.exists ? sim::ReadJsonFile(m_File).value_or(Json::Value()) : Json::Value();
      m_Stamp = stamp;
      m_Read = true;
    }
    return m_Doc;
  }

  // The description of a window: a string or an object; null for none.
  const Json::Value& WindowAt(DesktopWindowId window) {
    static const Json::Value kNull;
    const Json::Value& doc = Doc();
    if (!doc.isObject()) return kNull;
    if (window == kForegroundId) return doc;
    if (window == kUnderCursorId) return json::Member(doc, "underCursor");
    const Json::Value& children = json::Member(doc, "children");
    if (!children.isArray() || window < kFirstChildId || window - kFirstChildId >= children.size()) return kNull;
    return children[static_cast<Json::ArrayIndex>(window - kFirstChildId)];
  }

  const std::filesystem::path m_File;
  std::mutex m_Lock;  // guards the cached file below
  FileStamp m_Stamp;
  bool m_Read = false;
  Json::Value m_Doc;
  std::mutex m_CountLock;  // guards the two below
  FileStamp m_CountStamp;
  uint64_t m_Changes = 0;
};

}  // namespace

std::unique_ptr<IForegroundWindows> CreateSimForegroundWindows(const std::filesystem::path& simDir) {
  return std::make_unique<SimForegroundWindows>(simDir / kSimForegroundFile);
}

}  // namespace platform
