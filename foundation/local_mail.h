#pragma once
// ZLocalMail: a process's mailbox object. It owns the process's own mailbox
// (a named section with one message slot, polled by the reader worker) and
// sends to other programs' mailboxes, now or queued on the sender worker.
// The wire level is platform/ipc/mail_wire.h. Beside the slot hangs a
// doorbell (platform/ipc/doorbell.h): senders ring it after writing, a bell
// thread wakes the reader from its poll pause, so a mail is read at once.
//
// Locks, never held together except in this order: the mailbox lock
// (m_MemLock) or the peer lock (m_PeerLock), then the cross-process slot lock.
// The pending-mail lock and the pause lock are taken alone.
//
// Teardown order: the reader stops first (StopRecv: after it returns no
// OnRecvMail runs any more and the owner is forgotten), then the sender; then
// the payloads still queued are freed and the mailbox closed. An owner that
// dies before this object calls StopRecv first.

#include <json/value.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/buffer.h"
#include "foundation/work_thread.h"
#include "protocol/mailboxes.h"

namespace foundation {

class ZShareMem;
}  // namespace foundation

namespace platform {
class Doorbell;
class SectionProbe;
}  // namespace platform

namespace foundation {

// Result texts of the mailbox operations.
inline constexpr const char* kMailSuccess = "Success";
inline constexpr const char* kMailNotExist = "The Mail is not exist";
inline constexpr const char* kMailOpenFailFmt = "CreateFileMapping fail!  ErrorCode=%ld";
inline constexpr const char* kMailUnknownError = "unknow Error";
inline constexpr const char* kMailFull = "The mail have full";
inline constexpr const char* kMailExisted = "The Mail have existed";
inline constexpr const char* kMailCreateFailFmt = "OpenMem fail!  ErrorCode=%ld";
inline constexpr const char* kMailNotHave = "Not Have Mail";
// A payload longer than the peer's view less the slot header: refused, slot untouched.
inline constexpr const char* kMailTooLarge = "The mail is too large";
// A full slot whose length is negative or beyond the section: cleared and reported.
inline constexpr const char* kMailDamaged = "The mail is damaged";

// The receiver of the own mailbox's messages.
class ILocalMail {
 public:
  // On the reader worker; `bytes` holds the payload (two zero bytes behind it).
  virtual void OnRecvMail(int32_t value, const ZBuffer& bytes) = 0;

 protected:
  ~ILocalMail() = default;
};

class ZLocalMail final : public CPackHandle {
 public:
  static constexpr int32_t kRecvPack = 1024;
  static constexpr int32_t kSendPack = 1025;
  static constexpr uint32_t kPollMs = 200;
  static constexpr uint32_t kRetryMs = 200;
  static constexpr uint32_t kFlushPollMs = 5;
  // Penhost's own mailbox, and the view its sends open peers with.
  static constexpr uint32_t kDriverMailSize = protocol::kDriverMailSize;
  static constexpr uint32_t kSendViewSize = protocol::kDriverSendViewSize;
  // Peers' sections are kept open between sends; at most this many.
  static constexpr size_t kMaxOpenPeers = 8;

  explicit ZLocalMail(uint32_t sendViewSize = kSendViewSize);
  ~ZLocalMail() override;
  ZLocalMail(const ZLocalMail&) = delete;
  ZLocalMail& operator=(const ZLocalMail&) = delete;

  // True while the owner of the mailbox configured as `name` lives; creates nothing.
  static bool IsMailExist(const std::string& name);

  // Creating the mailbox this object already keeps hands it to `owner`.
  std::string CreateMail(const std::string& name, ILocalMail* owner, uint32_t size);
  // Starts the reader worker when needed and queues one reader pack.
  std::string StartRecv();
  // Stops the reader and forgets the owner. Not from inside OnRecvMail.
  void StopRecv();
  std::string RecvMail(int32_t& value, ZBuffer& bytes);
  // Writes one message into a peer's mailbox on the calling thread. A slot
  // lock held past platform::kSlotLockWaitMs answers kMailFull (and a log line).
  std::string SendMail(const std::string& peer, std::string_view bytes, int32_t value) const;
  // Queue a send on the sender worker; a full (or held) slot is retried every kRetryMs.
  std::string PostMail(const std::string& peer, std::string_view bytes, int32_t value);
  std::string PostJsonMail(const std::string& peer, const Json::Value& json);
  // Waits up to `timeoutMs` (real time) for the queued sends to leave; true
  // when none is left. For a process about to end, so replies and records
  // posted last are not lost with it.
  bool FlushSends(uint32_t timeoutMs);

  void HandlePack(const ZCmdPack& pack) override;

 private:
  // A peer's mailbox kept open between sends: its section, the probe of its
  // owner lock, and its doorbell (null when it had none).
  struct Peer {
    Peer();
    Peer(Peer&&) noexcept;
    ~Peer();
    std::unique_ptr<ZShareMem> mem;
    std::unique_ptr<platform::SectionProbe> probe;
    std::unique_ptr<platform::Doorbell> bell;
  };

  struct PendingMail {
    std::string peer;
    int32_t value = 0;
    ZBuffer bytes;
  };

  // The mailbox of `peer` opened for sending, reused while its owner lives
  // and its section stays current; null with `result` when there is none.
  // Called under m_PeerLock.
  Peer* OpenPeer(const std::string& peer, std::string& result) const;
  void RunBell(const std::string& mailName);
  void StopBell();
  void RunReader();
  void RunSender(const ZCmdPack& pack);
  // The oldest queued mail to `peer`, taken out of the map.
  std::optional<std::pair<uint32_t, PendingMail>> TakeOldestFor(const std::string& peer);
  bool QueueSend(uint32_t id, PendingMail mail);
  // Sleeps `ms` of the process clock, or less when `stop` is raised.
  void Pause(const std::atomic<bool>& stop, uint32_t ms, const bool* rung = nullptr);
  void RaiseStop(std::atomic<bool>& stop, bool on);

  const uint32_t m_SendViewSize;

  std::mutex m_MemLock;  // guards the three below
  std::string m_MailName;
  std::unique_ptr<ZShareMem> m_Mem;
  ILocalMail* m_Owner = nullptr;  // not owned
  // Set once by CreateMail before the bell thread starts; waited on by it alone.
  std::shared_ptr<platform::Doorbell> m_Bell;
  std::thread m_BellThread;  // started and joined by StartRecv/StopRecv's caller

  mutable std::mutex m_PeerLock;  // guards m_Peers and serialises our sends
  mutable std::map<std::string, Peer> m_Peers;

  std::mutex m_PendingLock;  // guards the three below
  std::map<uint32_t, PendingMail> m_Pending;
  int m_InFlight = 0;  // mails taken out of m_Pending and not yet sent or queued again
  uint32_t m_NextId = 0;

  std::mutex m_PauseLock;  // guards m_Rung; the stop flags change under it
  std::condition_variable m_PauseWake;
  bool m_Rung = false;  // the doorbell rang since the reader last looked
  std::atomic<bool> m_StopReader{false};
  std::atomic<bool> m_StopSender{false};

  ZWorkThread m_Reader{this};
  ZWorkThread m_Sender{this};
};

}  // namespace foundation
