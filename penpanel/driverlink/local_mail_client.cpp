#include "penpanel/driverlink/local_mail_client.h"

#include "foundation/json_util.h"
#include "penpanel/base/log_file.h"

#include <QThread>

#include <chrono>
#include <thread>

namespace penpanel {

ZLocalMail::ZLocalMail() { m_Sender.SetPackHandle(this); }

ZLocalMail::~ZLocalMail() {
  m_Stopping = true;
  m_Mail.StopRecv();
  m_Sender.Stop();
}

QString ZLocalMail::CreateMail(const QString& name, foundation::ILocalMail* receiver) {
  const std::string result = m_Mail.CreateMail(name.toStdString(), receiver, kOwnMailSize);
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
  const uint32_t id = Store({code, bytes});
  ZCmdPack pack(kSendPack, code, id);
  pack.strText = target;
  if (!m_Sender.PostCmd(pack)) {
    std::lock_guard lock(m_PendingLock);
    m_Pending.erase(id);
  }
  return QString::fromLatin1(foundation::kMailSuccess);
}

QString ZLocalMail::SendJsonNow(const QString& target, const Json::Value& v) {
  return QString::fromStdString(m_Mail.SendMail(target.toStdString(), foundation::json::ToStyled(v), kJsonCode));
}

bool ZLocalMail::FlushSends(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::lock_guard lock(m_PendingLock);
      if (m_Pending.empty() && m_InFlight == 0) return true;
    }
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ZLocalMail::HandlePack(ZCmdPack& pack) {
  if (pack.nCmd != kSendPack) return;
  Pending mail;
  {
    std::lock_guard lock(m_PendingLock);
    auto it = m_Pending.find(static_cast<uint32_t>(pack.nParam2));
    if (it == m_Pending.end()) return;
    mail = std::move(it->second);
    m_Pending.erase(it);
    ++m_InFlight;
  }
  const std::string target = pack.strText.toStdString();
  const std::string result = m_Mail.SendMail(target, mail.bytes, mail.code);
  if (result == foundation::kMailFull && !m_Stopping) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kFullRetryMs));
    const int32_t code = mail.code;
    const uint32_t id = Store(std::move(mail));
    ZCmdPack again(kSendPack, code, id);
    again.strText = pack.strText;
    if (!m_Sender.PostCmd(again)) {
      std::lock_guard lock(m_PendingLock);
      m_Pending.erase(id);
    }
  } else if (result != foundation::kMailSuccess && result != foundation::kMailNotExist) {
    TheLogFile().WriteLog(QStringLiteral("mail to ") + pack.strText + QStringLiteral(" not sent: ") +
                          QString::fromStdString(result));
  }
  std::lock_guard lock(m_PendingLock);
  --m_InFlight;
}

ZLocalMail& TheLocalMail() {
  static ZLocalMail mail;
  return mail;
}

}  // namespace penpanel
