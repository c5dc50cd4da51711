#pragma once
// Subscribers of the command bus. Every live handler receives every message
// and picks out the names it handles; the registry is ordered by the address
// of the handler's ICmdMsgHandler part.

#include "penpanel/base/cmd_msg_param.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/lock_obj.h"

#include <QString>

#include <cstdint>
#include <map>

namespace penpanel {

class ICmdMsgHandler {
 public:
  using DeliverFn = void (*)(ICmdMsgHandler* handler, const QString& name, const CmdMsgParam& param);

  ICmdMsgHandler();
  virtual ~ICmdMsgHandler();
  ICmdMsgHandler(const ICmdMsgHandler&) = delete;
  ICmdMsgHandler& operator=(const ICmdMsgHandler&) = delete;

  // Called on the delivering thread for every message, whatever its name.
  virtual void OnCmdMsg(QString name, const CmdMsgParam& param) = 0;

  // A null handler is ignored; a present one gets the new function.
  static void Register(ICmdMsgHandler* handler, DeliverFn fn);
  static void Unregister(ICmdMsgHandler* handler);
};

// The handlers of the application: a handler made while a registry is
// installed joins it; one made while none is installed hears nothing.
class ZCmdMsgRegistry {
 public:
  ZCmdMsgRegistry() = default;
  ZCmdMsgRegistry(const ZCmdMsgRegistry&) = delete;
  ZCmdMsgRegistry& operator=(const ZCmdMsgRegistry&) = delete;

 private:
  friend class ICmdMsgHandler;
  friend void DispatchCmdMsg(QString name, const CmdMsgParam& param);
  friend void OpenCmdMsgRegistryLock();

  struct Entry {
    ICmdMsgHandler::DeliverFn fn;
    uint64_t generation;  // tells a handler apart from a later one at the same address
  };
  // Opened by the first ZCmdSender made over it, before which it neither waits nor locks.
  ZLockObj m_Lock;
  std::map<ICmdMsgHandler*, Entry> m_Handlers;
  uint64_t m_NextGeneration = 1;
};

void InstallCmdMsgRegistry(ZCmdMsgRegistry* registry);
ZCmdMsgRegistry* FindCmdMsgRegistry();  // null while none is installed
using InstalledCmdMsgRegistry = ScopedService<ZCmdMsgRegistry, &InstallCmdMsgRegistry>;

// The default delivery function: calls OnCmdMsg with a copy of the name.
void CallHandlerOnCmdMsg(ICmdMsgHandler* handler, const QString& name, const CmdMsgParam& param);

// Delivers at once on the calling thread to every handler registered when the
// broadcast starts and still registered when its turn comes. An empty name is
// dropped. Nested broadcasts from inside a handler are allowed.
void DispatchCmdMsg(QString name, const CmdMsgParam& param);

// Opens the installed registry's recursive lock (once); before this, the
// registry takes no lock. A ZCmdSender made calls it.
void OpenCmdMsgRegistryLock();

}  // namespace penpanel
