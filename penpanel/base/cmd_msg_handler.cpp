#include "penpanel/base/cmd_msg_handler.h"

#include "penpanel/base/app_log.h"
#include "penpanel/base/lock_obj.h"

#include <exception>
#include <map>
#include <utility>
#include <vector>

namespace penpanel {
namespace {

ServiceSlot<ZCmdMsgRegistry> g_Registry("the command bus's handlers");

}  // namespace

void InstallCmdMsgRegistry(ZCmdMsgRegistry* registry) { g_Registry.Install(registry); }
ZCmdMsgRegistry* FindCmdMsgRegistry() { return g_Registry.Find(); }

ICmdMsgHandler::ICmdMsgHandler() { Register(this, &CallHandlerOnCmdMsg); }

ICmdMsgHandler::~ICmdMsgHandler() { Unregister(this); }

void ICmdMsgHandler::Register(ICmdMsgHandler* handler, DeliverFn fn) {
  ZCmdMsgRegistry* r = g_Registry.Find();
  if (!handler || !r) return;
  ZLockGuard guard(&r->m_Lock);
  auto it = r->m_Handlers.find(handler);
  if (it != r->m_Handlers.end()) {
    it->second.fn = fn;
  } else {
    r->m_Handlers.emplace(handler, ZCmdMsgRegistry::Entry{fn, r->m_NextGeneration++});
  }
}

void ICmdMsgHandler::Unregister(ICmdMsgHandler* handler) {
  ZCmdMsgRegistry* r = g_Registry.Find();
  if (!r) return;
  ZLockGuard guard(&r->m_Lock);
  r->m_Handlers.erase(handler);
}

void CallHandlerOnCmdMsg(ICmdMsgHandler* handler, const QString& name, const CmdMsgParam& param) {
  handler->OnCmdMsg(name, param);
}

void DispatchCmdMsg(QString name, const CmdMsgParam& param) {
  ZCmdMsgRegistry* r = g_Registry.Find();
  if (name.isEmpty() || !r) return;
  ZLockGuard guard(&r->m_Lock);
  std::vector<std::pair<ICmdMsgHandler*, uint64_t>> snapshot;
  snapshot.reserve(r->m_Handlers.size());
  for (const auto& [h, e] : r->m_Handlers) snapshot.emplace_back(h, e.generation);
  for (const auto& [h, generation] : snapshot) {
    auto it = r->m_Handlers.find(h);
    if (it == r->m_Handlers.end() || it->second.generation != generation) continue;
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
  ZCmdMsgRegistry* r = g_Registry.Find();
  if (!r || r->m_Lock.IsOpen()) return;
  QString name;  // a fresh UUID: private to this process
  r->m_Lock.Open(name, false);
}

}  // namespace penpanel
