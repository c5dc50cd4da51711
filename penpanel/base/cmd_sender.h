#pragma once
// The command bus's queue onto the GUI thread: posts are stored under ids and
// a queued signal of the one ZCmdSender carries the id to the GUI thread,
// where the stored message is taken out and broadcast.

#include "penpanel/base/cmd_msg_param.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/locked_id_map.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace penpanel {

// The Windows 32-bit signed integer the queued signal carries.
using LONG = int32_t;

class ZCmdSender : public QObject {
  Q_OBJECT
 public:
  // Made on the GUI thread by its owner (the application's services or a
  // test's InstalledCmdSender), which installs it; it opens the installed
  // handler registry's lock.
  ZCmdSender();
  ~ZCmdSender() override;
  static void Install(ZCmdSender* sender);
  // The installed instance; used before installation it aborts.
  static ZCmdSender* Instance();
  // The installed instance, else null.
  static ZCmdSender* Existing();

 signals:
  void SigCmd(LONG id);

 public slots:
  void Slot_Cmd(LONG id);

 private:
  friend void PostCmdMsg(QString name, const CmdMsgParam& param, bool unique);
  friend void HandlePostedCmdMsg(LONG id);
  friend void RemovePendingCmdMsgs(QString name);
  friend uint32_t StoreCmdMsg(const QString& name, const CmdMsgParam& param);
  friend size_t PendingCmdMsgCount();

  struct PendingMsg {
    QString name;
    CmdMsgParam param;
  };
  LockedIdMap<PendingMsg> m_Pending;
};

using InstalledCmdSender = ScopedService<ZCmdSender, &ZCmdSender::Install>;

// Queues a message for delivery on the GUI thread; any thread may post. With
// `unique`, a post equal in name and param to a still pending one is dropped.
void PostCmdMsg(QString name, const CmdMsgParam& param, bool unique = false);
// Takes the pending entry out and dispatches it; an unknown id is ignored.
void HandlePostedCmdMsg(LONG id);
// Removes every pending post of that name.
void RemovePendingCmdMsgs(QString name);
// Stores a post with the installed bus and returns its id.
uint32_t StoreCmdMsg(const QString& name, const CmdMsgParam& param);
// Number of posts not yet delivered; 0 without a bus.
size_t PendingCmdMsgCount();

}  // namespace penpanel
