#include "penpanel/base/cmd_sender.h"

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/locked_id_map.h"

#include <QDebug>
#include <QMetaType>

#include <atomic>

namespace penpanel {
namespace {

struct PendingMsg {
  QString name;
  CmdMsgParam param;
};

LockedIdMap<PendingMsg>& PendingStore() {
  static LockedIdMap<PendingMsg> store;
  return store;
}

ServiceSlot<ZCmdSender> g_Instance("the command bus (ZCmdSender)");

}  // namespace

ZCmdSender::ZCmdSender() {
  static const bool lockOpened = (OpenCmdMsgRegistryLock(), true);
  (void)lockOpened;
  qRegisterMetaType<LONG>("LONG");
  connect(this, &ZCmdSender::SigCmd, this, &ZCmdSender::Slot_Cmd, Qt::QueuedConnection);
}

void ZCmdSender::Install(ZCmdSender* sender) { g_Instance.Install(sender); }

ZCmdSender* ZCmdSender::Instance() { return &g_Instance.Get(); }

ZCmdSender* ZCmdSender::Existing() { return g_Instance.Find(); }

void ZCmdSender::Slot_Cmd(LONG id) { HandlePostedCmdMsg(id); }

uint32_t StoreCmdMsg(const QString& name, const CmdMsgParam& param) {
  return PendingStore().Add(PendingMsg{name, param});
}

void PostCmdMsg(QString name, const CmdMsgParam& param, bool unique) {
  ZCmdSender* sender = g_Instance.Find();
  // A post made before the bus exists could never be delivered; keeping it
  // would also make every later unique post of the same message a no-op.
  if (!sender) return;
  if (unique && PendingStore().Any([&](const PendingMsg& m) {
        return m.name == name && m.param == param;
      })) {
    return;
  }
  const uint32_t id = StoreCmdMsg(name, param);
  emit sender->SigCmd(static_cast<LONG>(id));
}

void HandlePostedCmdMsg(LONG id) {
  auto msg = PendingStore().Take(static_cast<uint32_t>(id));
  if (!msg) return;
  DispatchCmdMsg(msg->name, msg->param);
}

void RemovePendingCmdMsgs(QString name) {
  PendingStore().RemoveIf([&](const PendingMsg& m) {
    if (m.name != name) return false;
    qDebug() << "RemoveAll";
    return true;
  });
}

size_t PendingCmdMsgCount() { return PendingStore().Size(); }

}  // namespace penpanel
