#pragma once
// Penpanel's local mail client: its own mailbox (Mail_CfgApp, 1 MiB, polled
// by the foundation's reader) and a queue of JSON mails to the peers, sent one
// at a time on its own thread; a full peer slot is tried again every 10 ms,
// the waiting mail staying first of its peer's mails (mails to other peers
// go on meanwhile), so one peer gets its mails in the order they were sent.
// The wire level is the suite's one mailbox library (foundation, platform).
//
// Locks: the pending-mail lock is taken alone; the mailbox's own locks are
// the foundation's.

#include "foundation/local_mail.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/cmd_pack_worker.h"
#include "protocol/mailboxes.h"

#include <json/value.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace penpanel {

class ZLocalMail final : public CPackHandle {
 public:
  static constexpr int32_t kSendPack = 101;
  static constexpr uint32_t kOwnMailSize = protocol::kCfgAppMailSize;
  // Penpanel writes every peer through a view of Penhost's mailbox size.
  static constexpr uint32_t kPeerViewSize = protocol::kCfgAppSendViewSize;
  static constexpr int kFullRetryMs = 10;
  static constexpr int32_t kJsonCode = protocol::kJsonMailValue;

  ZLocalMail();
  ~ZLocalMail() override;  // stops the reader and the sender; unsent mail is dropped
  ZLocalMail(const ZLocalMail&) = delete;
  ZLocalMail& operator=(const ZLocalMail&) = delete;

  QString CreateMail(const QString& name, foundation::ILocalMail* receiver);
  QString StartRecv();
  void StopRecv();
  QString GetMailName() const;
  static bool Exists(const QString& name);
  // Queued; "Success" even when the peer is missing (the mail is then dropped).
  QString SendJson(const QString& target, const Json::Value& v);
  QString QueueSend(const QString& target, int32_t code, const std::string& bytes);
  // Written at once on the calling thread; the mailbox's result text.
  QString SendJsonNow(const QString& target, const Json::Value& v);
  // Waits up to `timeoutMs` for the queue to empty; true when nothing is left.
  bool FlushSends(int timeoutMs);

  void HandlePack(ZCmdPack& pack) override;

 private:
  struct Pending {
    QString target;
    int32_t code = 0;
    std::string bytes;
  };

  uint32_t Store(Pending mail);
  // Posts one send task for `target`; false (and the mail `id` dropped) when the sender is gone.
  void PostSend(const QString& target, uint32_t id);

  foundation::ZLocalMail m_Mail{kPeerViewSize};
  QString m_Name;
  std::mutex m_PendingLock;  // guards the three below
  std::map<uint32_t, Pending> m_Pending;
  uint32_t m_NextId = 0;
  int m_InFlight = 0;
  std::atomic<bool> m_Stopping{false};
  ZWorkThread m_Sender;
};

// The application's one mail client: the installed one (see installed_service.h).
void InstallLocalMail(ZLocalMail* mail);
ZLocalMail& TheLocalMail();
using InstalledLocalMail = ScopedService<ZLocalMail, &InstallLocalMail>;

}  // namespace penpanel
