#pragma once
// Subscribers of the command bus. Every live handler receives every message
// and picks out the names it handles; the registry is ordered by the address
// of the handler's ICmdMsgHandler part.

#include "penpanel/base/cmd_msg_param.h"

#include <QString>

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

// The default delivery function: calls OnCmdMsg with a copy of the name.
void CallHandlerOnCmdMsg(ICmdMsgHandler* handler, const QString& name, const CmdMsgParam& param);

// Delivers at once on the calling thread to every handler registered when the
// broadcast starts and still registered when its turn comes. An empty name is
// dropped. Nested broadcasts from inside a handler are allowed.
void DispatchCmdMsg(QString name, const CmdMsgParam& param);

// Opens the registry's recursive lock; before this, the registry takes no lock.
// The first ZCmdSender made calls it.
void OpenCmdMsgRegistryLock();

}  // namespace penpanel
