#include "foundation/cmd_msg.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/text_convert.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace foundation {

namespace {

// Handlers are called without the registry lock, so a handler may take other
// locks (a scan's, say) that a thread registering or unregistering holds.
// What the lock alone gave is kept: a handler unregistered from another thread
// is never called afterwards, and Unregister waits for a call in progress.
struct Registry {
  struct Call {
    ICmdMsgHandler* handler;
    std::thread::id thread;
  };

  std::mutex lock;
  std::condition_variable callEnded;
  std::map<ICmdMsgHandler*, uint64_t> handlers;  // value: registration serial
  uint64_t serial = 0;
  std::vector<Call> calls;  // handlers running now

  bool RunningElsewhere(ICmdMsgHandler* handler) const {
    const auto self = std::this_thread::get_id();
    for (const Call& c : calls) {
      if (c.handler == handler && c.thread != self) return true;
    }
    return false;
  }
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // used by threads until the process ends
  return *registry;
}

struct StoredCmds {
  std::mutex lock;
  std::map<uint32_t, std::pair<std::string, Json::Value>> cmds;
  uint32_t counter = 0;
};

StoredCmds& TheStore() {
  static StoredCmds* store = new StoredCmds;
  return *store;
}

struct PostedTarget {
  std::mutex lock;
  platform::WindowHandle hwnd = 0;
  uint32_t msg = 0;
};

PostedTarget& TheTarget() {
  static PostedTarget* target = new PostedTarget;
  return *target;
}

std::optional<std::pair<platform::WindowHandle, uint32_t>> Target() {
  PostedTarget& t = TheTarget();
  std::lock_guard guard(t.lock);
  if (t.hwnd == 0) return std::nullopt;
  return std::make_pair(t.hwnd, t.msg);
}

// Marks `handler` as running on this thread for the length of one call.
class CallScope {
 public:
  CallScope(Registry& registry, ICmdMsgHandler* handler) : m_Registry(registry) {
    m_Registry.calls.push_back({handler, std::this_thread::get_id()});
    m_Handler = handler;
  }
  ~CallScope() {
    std::lock_guard guard(m_Registry.lock);
    auto& calls = m_Registry.calls;
    const auto self = std::this_thread::get_id();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->handler == m_Handler && it->thread == self) {
        calls.erase(std::next(it).base());
        break;
      }
    }
    m_Registry.callEnded.notify_all();
  }

 private:
  Registry& m_Registry;
  ICmdMsgHandler* m_Handler;
};

}  // namespace

ICmdMsgHandler::ICmdMsgHandler() { Register(this); }

ICmdMsgHandler::~ICmdMsgHandler() { Unregister(this); }

void ICmdMsgHandler::Register(ICmdMsgHandler* handler) {
  if (!handler) return;
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  r.handlers.try_emplace(handler, ++r.serial);
}

void ICmdMsgHandler::Unregister(ICmdMsgHandler* handler) {
  Registry& r = TheRegistry();
  std::unique_lock guard(r.lock);
  r.handlers.erase(handler);
  r.callEnded.wait(guard, [&] { return !r.RunningElsewhere(handler); });
}

bool RegisterPostedCmdTarget(platform::WindowHandle hwnd, uint32_t msg) {
  PostedTarget& t = TheTarget();
  std::lock_guard guard(t.lock);
  // The first live target wins; a target whose window is gone is replaced.
  if (hwnd == 0 || (t.hwnd != 0 && platform::IsWindow(t.hwnd))) return false;
  t.hwnd = hwnd;
  t.msg = msg;
  return true;
}

void PostCmdMsg(const std::string& cmd, const Json::Value& param) {
  auto target = Target();
  if (!target) return;
  const uint32_t id = StoreCmdMsg(cmd, param);
  if (!platform::PostMessage(target->first, target->second, id, 0)) {
    // Nobody will take it: do not keep it for the life of the process.
    std::string text;
    Json::Value value;
    TakeCmdMsg(id, text, value);
  }
}

uint32_t StoreCmdMsg(const std::string& cmd, const Json::Value& param) {
  StoredCmds& s = TheStore();
  std::lock_guard guard(s.lock);
  const uint32_t id = ++s.counter;
  s.cmds[id] = {cmd, param};
  return id;
}

bool TakeCmdMsg(uint32_t id, std::string& cmd, Json::Value& param) {
  StoredCmds& s = TheStore();
  std::lock_guard guard(s.lock);
  auto it = s.cmds.find(id);
  if (it == s.cmds.end()) return false;
  cmd = std::move(it->second.first);
  param = std::move(it->second.second);
  s.cmds.erase(it);
  return true;
}

int64_t HandlePostedCmdMsg(uint64_t wParam) {
  if (!Target() || wParam > UINT32_MAX) return 0;
  std::string cmd;
  Json::Value param;
  if (TakeCmdMsg(static_cast<uint32_t>(wParam), cmd, param)) DispatchCmdMsg(cmd, param);
  return 0;
}

void DispatchCmdMsg(const std::string& cmd, const Json::Value& param) {
  const std::string text(TrimBlanks(cmd));
  if (text.empty()) return;
  Registry& r = TheRegistry();
  std::vector<std::pair<ICmdMsgHandler*, uint64_t>> order;
  {
    std::lock_guard guard(r.lock);
    order.assign(r.handlers.begin(), r.handlers.end());
  }
  for (const auto& [handler, serial] : order) {
    std::optional<CallScope> scope;
    {
      std::lock_guard guard(r.lock);
      auto it = r.handlers.find(handler);
      // Gone meanwhile, or a new object at the same address: not this one's.
      if (it == r.handlers.end() || it->second != serial) continue;
      scope.emplace(r, handler);
    }
    handler->OnCmdMsg(text, param);
  }
}

}  // namespace foundation
