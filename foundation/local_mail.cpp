#include "foundation/local_mail.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/json_helpers.h"
#include "foundation/log_file.h"
#include "foundation/share_mem.h"
#include "platform/core/clock.h"
#include "platform/ipc/doorbell.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "platform/ipc/slot_lock.h"

namespace foundation {

namespace {

using platform::mail::MailSlot;

// The system's texts are formatted into at most this many characters.
constexpr size_t kResultTextMax = 200;

std::string FormatCode(const char* fmt, int code) {
  char text[kResultTextMax];
  std::snprintf(text, sizeof text, fmt, static_cast<long>(code));
  return text;
}

}  // namespace

ZLocalMail::Peer::Peer() = default;
ZLocalMail::Peer::Peer(Peer&&) noexcept = default;
ZLocalMail::Peer::~Peer() = default;

ZLocalMail::ZLocalMail(uint32_t sendViewSize) : m_SendViewSize(sendViewSize) {}

ZLocalMail::~ZLocalMail() {
  StopRecv();
  RaiseStop(m_StopSender, true);
  m_Sender.Stop();
  {
    std::lock_guard guard(m_PendingLock);
    m_Pending.clear();
  }
  {
    std::lock_guard guard(m_PeerLock);
    m_Peers.clear();
  }
  std::lock_guard guard(m_MemLock);
  m_Mem.reset();
  m_MailName.clear();
}

bool ZLocalMail::IsMailExist(const std::string& name) { return platform::mail::IsMailExist(name); }

std::string ZLocalMail::CreateMail(const std::string& name, ILocalMail* owner, uint32_t size) {
  {
    // The mailbox this object keeps already, still found by its name (its
    // owner went with StopRecv): the new owner takes it over.
    std::lock_guard guard(m_MemLock);
    if (m_Mem && m_MailName == name && m_Mem->IsCurrent()) {
      m_Owner = owner;
      return kMailSuccess;
    }
  }
  if (IsMailExist(name)) return kMailExisted;
  if (size < platform::mail::kPayloadOffset) return FormatCode(kMailCreateFailFmt, EINVAL);
  auto mem = std::make_unique<ZShareMem>();
  int error = 0;
  bool existed = false;
  if (!mem->Create(platform::mail::FormatMailName(name), size, error, existed)) {
    return existed ? kMailExisted : FormatCode(kMailCreateFailFmt, error);
  }
  // The section is new and all zero: the slot is empty already. Clearing it
  // now could wipe a mail a peer wrote the moment the section appeared.
  if (!mem->MapView(size)) return kMailUnknownError;
  // Without a doorbell the mailbox still works: the reader polls.
  auto bell = platform::Doorbell::Create(platform::mail::FormatMailName(name));
  if (!bell) LogFile().WriteLog("mailbox " + name + ": no doorbell (" + bell.error().Text() + "); polled only");
  std::lock_guard guard(m_MemLock);
  m_Mem = std::move(mem);
  m_Owner = owner;
  m_MailName = name;
  if (bell) {
    // Rings left from an earlier owner are no news.
    bell.value()->Drain();
    m_Bell = std::move(bell.value());
  }
  return kMailSuccess;
}

std::string ZLocalMail::StartRecv() {
  {
    std::lock_guard guard(m_MemLock);
    if (m_Bell && !m_BellThread.joinable()) m_BellThread = std::thread([this, name = m_MailName] { RunBell(name); });
  }
  m_Reader.Start();
  // One reader pack at a time: it queues itself again after each look.
  m_Reader.PostCmdUnique(ZCmdPack(kRecvPack), nullptr);
  return kMailSuccess;
}

void ZLocalMail::StopRecv() {
  RaiseStop(m_StopReader, true);
  m_Reader.Stop();
  StopBell();
  RaiseStop(m_StopReader, false);
  std::lock_guard guard(m_MemLock);
  m_Owner = nullptr;
}

std::string ZLocalMail::RecvMail(int32_t& value, ZBuffer& bytes) {
  std::unique_lock guard(m_MemLock);
  if (!m_Mem || !m_Mem->View()) return kMailUnknownError;
  if (!m_Mem->Lock()) return kMailUnknownError;
  MailSlot slot(m_Mem->View(), m_Mem->ViewSize());
  const uint8_t* payload = nullptr;
  uint32_t length = 0;
  int32_t badLength = 0;
  std::string result;
  switch (slot.Peek(value, payload, length)) {
    case MailSlot::ReadResult::kEmpty:
      result = kMailNotHave;
      break;
    case MailSlot::ReadResult::kDamaged:
      badLength = slot.Length();
      // Emptied so the next sender can use the slot again.
      slot.Clear();
      bytes.Clear();
      result = kMailDamaged;
      break;
    case MailSlot::ReadResult::kMail:
      if (bytes.Alloc(length)) {
        if (length) std::memcpy(bytes.Data(), payload, length);
        slot.Clear();
        result = kMailSuccess;
      } else {
        result = kMailUnknownError;
      }
      break;
  }
  const uint32_t viewSize = m_Mem->ViewSize();
  m_Mem->Unlock();
  guard.unlock();
  if (result == kMailDamaged) {
    LogFile().WriteLog("peer mail length " + std::to_string(badLength) + " exceeds section of " +
                       std::to_string(viewSize) + " bytes; slot cleared");
  }
  return result;
}

std::string ZLocalMail::SendMail(const std::string& peer, std::string_view bytes, int32_t value) const {
  std::lock_guard guard(m_PeerLock);
  std::string result;
  Peer* p = OpenPeer(peer, result);
  if (!p) return result;
  ZShareMem* mem = p->mem.get();
  int lockError = 0;
  if (!mem->Lock(&lockError)) {
    if (lockError != ETIMEDOUT) return kMailUnknownError;
    // A peer stopped while holding the slot: like a full slot, tried again later.
    LogFile().WriteLog("mailbox " + peer + ": slot lock not had within " +
                       std::to_string(platform::kSlotLockWaitMs) + " ms; the mail is sent again later");
    return kMailFull;
  }
  result = kMailUnknownError;
  if (mem->MapView(m_SendViewSize)) {
    MailSlot slot(mem->View(), m_SendViewSize);
    if (bytes.size() > slot.MaxPayload()) {
      result = kMailTooLarge;
    } else {
      switch (slot.Write(value, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        case MailSlot::WriteResult::kWritten:
          result = kMailSuccess;
          break;
        case MailSlot::WriteResult::kFull:
          result = kMailFull;
          break;
        case MailSlot::WriteResult::kTooLarge:
          result = kMailTooLarge;
          break;
      }
    }
  }
  mem->Unlock();
  // A bell that fails is not rung again: the owner's poll reads the slot.
  if (result == kMailSuccess && p->bell && !p->bell->Ring()) p->bell.reset();
  if (result == kMailUnknownError) m_Peers.erase(peer);
  return result;
}

ZLocalMail::Peer* ZLocalMail::OpenPeer(const std::string& peer, std::string& result) const {
  auto it = m_Peers.find(peer);
  if (it != m_Peers.end()) {
    // The probe's descriptor answers without opening anything.
    if (it->second.probe->OwnerAlive() && it->second.mem->IsCurrent()) return &it->second;
    // A new owner built a new section, or ours is gone: the name may have a
    // new owner under new files (its folder made again), so it is looked up.
    m_Peers.erase(it);
  }
  if (!IsMailExist(peer)) {
    result = kMailNotExist;
    return nullptr;
  }
  const std::string kernelName = platform::mail::FormatMailName(peer);
  Peer p;
  p.mem = std::make_unique<ZShareMem>();
  int error = 0;
  if (!p.mem->Open(kernelName, error)) {
    result = FormatCode(kMailOpenFailFmt, error);
    return nullptr;
  }
  auto probe = platform::SectionProbe::Open(kernelName);
  if (!probe) {
    result = FormatCode(kMailOpenFailFmt, probe.error().code);
    return nullptr;
  }
  p.probe = std::move(probe.value());
  // An owner without a doorbell is read at its poll.
  if (auto bell = platform::Doorbell::Open(kernelName)) p.bell = std::move(bell.value());
  if (m_Peers.size() >= kMaxOpenPeers) m_Peers.clear();
  return &m_Peers.emplace(peer, std::move(p)).first->second;
}

std::string ZLocalMail::PostMail(const std::string& peer, std::string_view bytes, int32_t value) {
  // No view of ours could carry it; dropped like any other failed send.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) return kMailSuccess;
  m_Sender.Start();
  PendingMail mail{peer, value, ZBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))};
  uint32_t id = 0;
  {
    std::lock_guard guard(m_PendingLock);
    id = ++m_NextId;
  }
  QueueSend(id, std::move(mail));
  return kMailSuccess;
}

std::string ZLocalMail::PostJsonMail(const std::string& peer, const Json::Value& json) {
  return PostMail(peer, json::ToStyled(json), platform::mail::kJsonMailValue);
}

bool ZLocalMail::FlushSends(uint32_t timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::lock_guard guard(m_PendingLock);
      if (m_Pending.empty() && m_InFlight == 0) return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kFlushPollMs));
  }
}

void ZLocalMail::HandlePack(const ZCmdPack& pack) {
  if (pack.nCmd == kRecvPack) {
    RunReader();
  } else if (pack.nCmd == kSendPack) {
    RunSender(pack);
  }
}

void ZLocalMail::RunReader() {
  int32_t value = 0;
  ZBuffer bytes;
  {
    // A ring from now on is news for the look below or the pause after it.
    std::lock_guard guard(m_PauseLock);
    m_Rung = false;
  }
  if (RecvMail(value, bytes) == kMailSuccess) {
    ILocalMail* owner = nullptr;
    {
      std::lock_guard guard(m_MemLock);
      owner = m_Owner;
    }
    if (owner) owner->OnRecvMail(value, bytes);
  } else {
    Pause(m_StopReader, kPollMs, &m_Rung);
  }
  if (!m_StopReader) m_Reader.PostCmdUnique(ZCmdPack(kRecvPack), nullptr);
}

void ZLocalMail::RunSender(const ZCmdPack& pack) {
  // Always the oldest mail to this peer, so a retried mail is never overtaken
  // by a later one to the same mailbox.
  auto taken = TakeOldestFor(pack.strText);
  if (!taken) return;
  auto& [id, mail] = *taken;
  if (SendMail(mail.peer, mail.bytes.View(), mail.value) == kMailFull) {
    Pause(m_StopSender, kRetryMs);
    if (!m_StopSender) QueueSend(id, std::move(mail));
  }
  std::lock_guard guard(m_PendingLock);
  --m_InFlight;
}

std::optional<std::pair<uint32_t, ZLocalMail::PendingMail>> ZLocalMail::TakeOldestFor(
    const std::string& peer) {
  std::lock_guard guard(m_PendingLock);
  for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it) {
    if (it->second.peer != peer) continue;
    std::pair<uint32_t, PendingMail> out{it->first, std::move(it->second)};
    m_Pending.erase(it);
    ++m_InFlight;
    return out;
  }
  return std::nullopt;
}

bool ZLocalMail::QueueSend(uint32_t id, PendingMail mail) {
  ZCmdPack pack(kSendPack);
  pack.nParam = mail.value;
  pack.nExtra1 = static_cast<int32_t>(id);
  pack.strText = mail.peer;
  {
    std::lock_guard guard(m_PendingLock);
    m_Pending.insert_or_assign(id, std::move(mail));
  }
  if (m_Sender.PostCmd(pack)) return true;
  std::lock_guard guard(m_PendingLock);
  m_Pending.erase(id);
  return false;
}

void ZLocalMail::RunBell(const std::string& mailName) {
  for (;;) {
    auto rung = m_Bell->Wait();
    if (!rung) {
      LogFile().WriteLog("mailbox " + mailName + ": doorbell failed (" + rung.error().Text() + "); polled only");
      return;
    }
    if (!rung.value()) return;  // StopBell
    {
      std::lock_guard guard(m_PauseLock);
      m_Rung = true;
    }
    m_PauseWake.notify_all();
  }
}

void ZLocalMail::StopBell() {
  std::thread bell;
  {
    std::lock_guard guard(m_MemLock);
    if (!m_BellThread.joinable()) return;
    bell = std::move(m_BellThread);
    m_Bell->Interrupt();
  }
  bell.join();
}

void ZLocalMail::Pause(const std::atomic<bool>& stop, uint32_t ms, const bool* rung) {
  platform::IClock& clock = platform::Clock();
  const uint64_t until = clock.TickMs() + ms;
  std::unique_lock guard(m_PauseLock);
  for (uint64_t now = clock.TickMs(); !stop && !(rung && *rung) && now < until; now = clock.TickMs()) {
    clock.WaitFor(m_PauseWake, guard, static_cast<uint32_t>(until - now));
  }
}

void ZLocalMail::RaiseStop(std::atomic<bool>& stop, bool on) {
  {
    std::lock_guard guard(m_PauseLock);
    stop = on;
  }
  m_PauseWake.notify_all();
}

}  // namespace foundation
