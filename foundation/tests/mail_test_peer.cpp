// A second process for the local-mail tests.
//   mail_test_peer mailbox NAME SIZE   owns mailbox NAME and answers every JSON
//       mail that names a SenderMailName with {"cmd", "echo": param}; a mail
//       with cmd -1 ends it.
//   mail_test_peer mutex NAME FILE     takes the instance mutex NAME, writes
//       "held" or "refused" to FILE and waits to be killed.
//   mail_test_peer plainsend NAME TEXT  writes TEXT (value 666) into mailbox
//       NAME's slot under its slot lock as a program without a doorbell does,
//       and ends; 0 when written.

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/mutex_obj.h"
#include "platform/ipc/mail_wire.h"
#include "platform/ipc/named_section.h"
#include "platform/ipc/slot_lock.h"

namespace {

using foundation::ZBuffer;
using foundation::ZLocalMail;

class EchoOwner : public foundation::ILocalMail {
 public:
  explicit EchoOwner(ZLocalMail& mail) : m_Mail(mail) {}

  void OnRecvMail(int32_t value, const ZBuffer& bytes) override {
    Json::Value request;
    if (value != platform::mail::kJsonMailValue || !foundation::json::Parse(bytes.View(), request)) return;
    const int cmd = foundation::json::GetInt(request, "cmd");
    if (cmd == -1) {
      std::lock_guard guard(m_Lock);
      m_Quit = true;
      m_Changed.notify_all();
      return;
    }
    const std::string sender = foundation::json::GetString(request, "SenderMailName");
    if (sender.empty()) return;
    Json::Value reply;
    reply["cmd"] = cmd;
    reply["echo"] = foundation::json::Member(request, "param");
    m_Mail.PostJsonMail(sender, reply);
  }

  void WaitQuit() {
    std::unique_lock guard(m_Lock);
    m_Changed.wait(guard, [&] { return m_Quit; });
  }

 private:
  ZLocalMail& m_Mail;
  std::mutex m_Lock;
  std::condition_variable m_Changed;
  bool m_Quit = false;
};

int RunMailbox(const std::string& name, uint32_t size) {
  ZLocalMail mail;
  EchoOwner owner(mail);
  if (mail.CreateMail(name, &owner, size) != foundation::kMailSuccess) return 2;
  mail.StartRecv();
  owner.WaitQuit();
  mail.StopRecv();
  return 0;
}

int RunMutex(const std::string& name, const std::string& file) {
  foundation::ZMutexObj mutex;
  const bool held = mutex.Create(name, true);
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return 2;
  std::fputs(held ? "held" : "refused", f);
  std::fclose(f);
  for (;;) pause();
}

int RunPlainSend(const std::string& name, const std::string& text) {
  const std::string kernelName = platform::mail::FormatMailName(name);
  int error = 0;
  auto section = platform::NamedSection::OpenExisting(kernelName, error);
  auto lock = platform::SlotLock::Open(kernelName, error);
  if (!section || !lock || !section->MapView(ZLocalMail::kSendViewSize)) return 2;
  platform::SlotLockGuard held(*lock);
  if (!held.Held()) return 3;
  platform::mail::MailSlot slot(section->View(), section->ViewSize());
  const bool written = slot.Write(platform::mail::kJsonMailValue, text.data(), static_cast<uint32_t>(text.size())) ==
                       platform::mail::MailSlot::WriteResult::kWritten;
  return written ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "mailbox") {
    return RunMailbox(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
  }
  if (argc == 4 && std::string(argv[1]) == "mutex") return RunMutex(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "plainsend") return RunPlainSend(argv[2], argv[3]);
  std::fprintf(stderr, "usage: mail_test_peer mailbox NAME SIZE | mutex NAME FILE\n");
  return 1;
}
