#include "penpanel/base/cmd_sender.h"

#include "penpanel/base/cmd_msg_handler.h"

#include <QDebug>
#include <QMetaType>

#include <atomic>

namespace penpanel {
namespace {

ServiceSlot<ZCmdSender> g_Instance("the command bus (ZCmdSender)");

}  // namespace

ZCmdSender::ZCmdSender() {
  OpenCmdMsgRegistryLock();
  qRegisterMetaType<LONG>("LONG");
  connect(this, &ZCmdSender::SigCmd, this, &ZCmdSender::Slot_Cmd, Qt::QueuedConnection);
}

ZCmdSender::~ZCmdSender() = default;

void ZCmdSender::Install(ZCmdSender* sender) { g_Instance.Install(sender); }

ZCmdSender* ZCmdSender::Instance() { return &g_Instance.Get(); }

ZCmdSender* ZCmdSender::Existing() { return g_Instance.Find(); }

void ZCmdSender::Slot_Cmd(LONG id) { HandlePostedCmdMsg(id); }

uint32_t StoreCmdMsg(const QString& name, const CmdMsgParam& param) {
  return g_Instance.Get().m_Pending.Add(ZCmdSender::PendingMsg{name, param});
}

void PostCmdMsg(QString name, const CmdMsgParam& param, bool unique) {
  ZCmdSender* sender = g_Instance.Find();
  // A post made before the bus exists could never be delivered; keeping it
  // would also make every later unique post of the same message a no-op.
  if (!sender) return;
  if (unique && sender->m_Pending.Any([&](const ZCmdSender::PendingMsg& m) {
        return m.name == name && m.param == param;
      })) {
    return;
  }
  const uint32_t id = sender->m_Pending.Add(ZCmdSender::PendingMsg{name, param});
  emit sender->SigCmd(static_cast<LONG>(id));
}

void HandlePostedCmdMsg(LONG id) {
  ZCmdSender* sender = g_Instance.Find();
  if (!sender) return;
  auto msg = sender->m_Pending.Take(static_cast<uint32_t>(id));
  if (!msg) return;
  DispatchCmdMsg(msg->name, msg->param);
}

void RemovePendingCmdMsgs(QString name) {
  ZCmdSender* sender = g_Instance.Find();
  if (!sender) return;
  sender->m_Pending.RemoveIf([&](const ZCmdSender::PendingMsg& m) {
    if (m.name != name) return false;
    qDebug() << "RemoveAll";
    return true;
  });
}

size_t PendingCmdMsgCount() {
  ZCmdSender* sender = g_Instance.Find();
  return sender ? sender->m_Pending.Size() : 0;
}

}  // namespace penpanel
