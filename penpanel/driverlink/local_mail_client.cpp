/*
 * Mails are queued by the caller and written to the peers' mailboxes by a worker thread. QueueSend
 * stores a mail under a rising id and posts a task that names only the target; HandlePack then
 * picks the mail to send. The pending map and the in-flight counter share one lock, and FlushSends
 * watches both to learn when the queue is done. SendJsonNow goes round the queue and can overtake
 * mails still waiting for the same peer.
 */
#include "penpanel/driverlink/local_mail_client.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_log.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>

namespace penpanel {

ZLocalMail::ZLocalMail() { m_Sender.SetPackHandle(this); }

ZLocalMail::~ZLocalMail() {
  // The flag goes up before the threads are stopped: from then on QueueSend stores nothing, and a
  // mail that meets a full slot is not put back.
  m_Stopping = true;
  m_Mail.StopRecv();
  m_Sender.Stop();
}

QString ZLocalMail::CreateMail(const QString& name, foundation::ILocalMail* receiver) {
  const std::string result = m_Mail.CreateMail(name.toStdString(), receiver, kOwnMailSize);
  // The name is kept only on success, so after a failed call GetMailName still returns the earlier
  // name.
  if (result == foundation::kMailSuccess) m_Name = name;
  return QString::fromStdString(result);
}

QString ZLocalMail::StartRecv() { return QString::fromStdString(m_Mail.StartRecv()); }

void ZLocalMail::StopRecv() { m_Mail.StopRecv(); }

QString ZLocalMail::GetMailName() const { return m_Name; }

bool ZLocalMail::Exists(const QString& name) { return foundation::ZLocalMail::IsMailExist(name.toStdString()); }

QString ZLocalMail::SendJson(const QString& target, const Json::Value& v) {
  return QueueSend(target, kJsonCode, foundation::json::ToStyled(v));
}

uint32_t ZLocalMail::Store(Pending mail) {
  std::lock_guard lock(m_PendingLock);
  const uint32_t id = ++m_NextId;
  m_Pending.emplace(id, std::move(mail));
  return id;
}

QString ZLocalMail::QueueSend(const QString& target, int32_t code, const std::string& bytes) {
  if (m_Stopping) return QString::fromLatin1(foundation::kMailSuccess);
  m_Sender.Start();
  // Store runs before the task is posted, so the worker cannot look for a mail that is not there
  // yet.
  PostSend(target, Store({target, code, bytes}));
  return QString::fromLatin1(foundation::kMailSuccess);
}

void ZLocalMail::PostSend(const QString& target, uint32_t id) {
  ZCmdPack pack(kSendPack, 0, id);
  pack.strText = target;
  if (m_Sender.PostCmd(pack)) return;
  std::lock_guard lock(m_PendingLock);
  // Without its task the mail could stay in the map and keep FlushSends waiting until its timeout.
  m_Pending.erase(id);
}

QString ZLocalMail::SendJsonNow(const QString& target, const Json::Value& v) {
  return QString::fromStdString(m_Mail.SendMail(target.toStdString(), foundation::json::ToStyled(v), kJsonCode));
}

bool ZLocalMail::FlushSends(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::lock_guard lock(m_PendingLock);
      // An empty map is not enough: the worker may have taken out the last mail and still be
      // sending it.
      if (m_Pending.empty() && m_InFlight == 0) return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Each task sends the oldest mail queued for its target: a mail that met a
// full slot is put back under its old id and so stays first for that peer.
void ZLocalMail::HandlePack(ZCmdPack& pack) {
  if (pack.nCmd != kSendPack) return;
  uint32_t id = 0;
  Pending mail;
  {
    std::lock_guard lock(m_PendingLock);
    // The map is ordered by id, so the first match is the oldest. If mail 5 meets a full slot
    // while 6 waits for the same peer, the task posted for 6 sends 5, and the task posted again
    // for 5 sends 6.
    auto it = std::find_if(m_Pending.begin(), m_Pending.end(),
                           [&](const auto& entry) { return entry.second.target == pack.strText; });
    if (it == m_Pending.end()) return;
    id = it->first;
    mail = std::move(it->second);
    m_Pending.erase(it);
    // Counted under the same lock as the removal, so FlushSends cannot see the mail in neither
    // place.
    ++m_InFlight;
  }
  const std::string result = m_Mail.SendMail(mail.target.toStdString(), mail.bytes, mail.code);
  const bool retry = result == foundation::kMailFull && !m_Stopping;
  // A missing peer is not logged; other failures are, including a slot that is still full during
  // shutdown.
  if (!retry && result != foundation::kMailSuccess && result != foundation::kMailNotExist) {
    TheLogFile().WriteLog(QStringLiteral("mail to ") + mail.target + QStringLiteral(" not sent: ") +
                          QString::fromStdString(result));
  }
  if (retry) {
    {
      std::lock_guard lock(m_PendingLock);
      m_Pending.emplace(id, std::move(mail));
      --m_InFlight;
    }
    // The wait is outside the lock, so callers can queue mails meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(kFullRetryMs));
    // The target comes from the pack because the mail has been moved back into the map.
    PostSend(pack.strText, id);
    return;
  }
  std::lock_guard lock(m_PendingLock);
  --m_InFlight;
}

namespace {
ServiceSlot<ZLocalMail> g_Mail("the local mail client");
}  // namespace

void InstallLocalMail(ZLocalMail* mail) { g_Mail.Install(mail); }

ZLocalMail& TheLocalMail() { return g_Mail.Get(); }

}  // namespace penpanel
