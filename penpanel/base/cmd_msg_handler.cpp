#include "penpanel/base/cmd_msg_handler.h"

#include "penpanel/base/log_file.h"
#include "penpanel/base/lock_obj.h"

#include <exception>
#include <map>
#include <utility>
#include <vector>

namespace penpanel {
namespace {

struct Entry {
  ICmdMsgHandler::DeliverFn fn;
  uint64_t generation;  // tells a handler apart from a later one at the same address
};

// The registry and its recursive lock live together; the lock is opened by
// the first ZCmdSender, before which it neither waits nor locks.
struct Registry {
  ZLockObj lock;
  std::map<ICmdMsgHandler*, Entry> handlers;
  uint64_t nextGeneration = 1;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

ICmdMsgHandler::ICmdMsgHandler() { Register(this, &CallHandlerOnCmdMsg); }

ICmdMsgHandler::~ICmdMsgHandler() { Unregister(this); }

void ICmdMsgHandler::Register(ICmdMsgHandler* handler, DeliverFn fn) {
  if (!handler) return;
  Registry& r = TheRegistry();
  ZLockGuard guard(&r.lock);
  auto it = r.handlers.find(handler);
  if (it != r.handlers.end()) {
    it->second.fn = fn;
  } else {
    r.handlers.emplace(handler, Entry{fn, r.nextGeneration++});
  }
}

void ICmdMsgHandler::Unregister(ICmdMsgHandler* handler) {
  Registry& r = TheRegistry();
  ZLockGuard guard(&r.lock);
  r.handlers.erase(handler);
}

void CallHandlerOnCmdMsg(ICmdMsgHandler* handler, const QString& name, const CmdMsgParam& param) {
  handler->OnCmdMsg(name, param);
}

void DispatchCmdMsg(QString name, const CmdMsgParam& param) {
  if (name.isEmpty()) return;
  Registry& r = TheRegistry();
  ZLockGuard guard(&r.lock);
  std::vector<std::pair<ICmdMsgHandler*, uint64_t>> snapshot;
  snapshot.reserve(r.handlers.size());
  for (const auto& [h, e] : r.handlers) snapshot.emplace_back(h, e.generation);
  for (const auto& [h, generation] : snapshot) {
    auto it = r.handlers.find(h);
    if (it == r.handlers.end() || it->second.generation != generation) continue;
    // A throwing handler must not leave the registry lock held or end the
    // broadcast for the others: it is logged and the broadcast goes on.
    try {
      it->second.fn(h, name, param);
    } catch (const std::exception& e) {
      TheLogFile().WriteLog(QStringLiteral("DispatchCmdMsg(%1): handler threw: %2")
                                .arg(name, QString::fromLocal8Bit(e.what())));
    } catch (...) {
      TheLogFile().WriteLog(QStringLiteral("DispatchCmdMsg(%1): handler threw").arg(name));
    }
  }
}

void OpenCmdMsgRegistryLock() {
  QString name;  // a fresh UUID: private to this process
  TheRegistry().lock.Open(name, false);
}

}  // namespace penpanel
