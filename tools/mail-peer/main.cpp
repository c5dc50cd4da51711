// mail-peer: owns a mailbox and prints every mail it receives as one JSON line
// on stdout; sends what it reads on stdin, one mail per line:
//   <peer mailbox name> <payload>
// The payload is sent as a JSON text (value 666). It stands in for a program
// of the suite that is not there yet, for people and for tests.
//
//   mail-peer [--own NAME] [--size BYTES] [--view BYTES] [--stay]
//
// --own    the mailbox to create (nothing is received without it)
// --size   its size (default 1048576, the size of Penpanel's mailbox)
// --view   the view sends open peers with (default 10240, Penpanel's view of Penhost's mailbox)
// --stay   keep running after stdin ends, until SIGINT or SIGTERM

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "foundation/program_args.h"
#include "platform/core/clock.h"
#include "platform/ipc/mail_wire.h"

namespace {

constexpr uint32_t kFullRetryMs = 20;
constexpr int kFullRetries = 500;

volatile std::sig_atomic_t g_Stop = 0;
void OnSignal(int) { g_Stop = 1; }

class Printer : public foundation::ILocalMail {
 public:
  void OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) override {
    Json::Value line;
    line["value"] = value;
    Json::Value parsed;
    if (foundation::json::Parse(bytes.View(), parsed)) {
      line["json"] = parsed;
    } else {
      line["text"] = std::string(bytes.View());
    }
    std::lock_guard guard(m_Lock);
    std::cout << foundation::json::ToCompact(line) << std::endl;
  }

 private:
  std::mutex m_Lock;
};

uint32_t ParseSize(const char* text) { return static_cast<uint32_t>(std::strtoul(text, nullptr, 10)); }

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv,
          {"mail-peer", "[--own NAME] [--size BYTES] [--view BYTES] [--stay]",
           "A mailbox of its own and a sender, playing another program of the suite for tests and the demo."}))
    return *answered;
  std::string own;
  uint32_t size = 1048576;
  uint32_t view = 10240;
  bool stay = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--own" && i + 1 < argc) {
      own = argv[++i];
    } else if (arg == "--size" && i + 1 < argc) {
      size = ParseSize(argv[++i]);
    } else if (arg == "--view" && i + 1 < argc) {
      view = ParseSize(argv[++i]);
    } else if (arg == "--stay") {
      stay = true;
    } else {
      std::fprintf(stderr, "usage: mail-peer [--own NAME] [--size BYTES] [--view BYTES] [--stay]\n");
      return 2;
    }
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  Printer printer;
  foundation::ZLocalMail mail(view);
  if (!own.empty()) {
    std::string result = mail.CreateMail(own, &printer, size);
    if (result != foundation::kMailSuccess) {
      std::fprintf(stderr, "mail-peer: %s: %s\n", own.c_str(), result.c_str());
      return 1;
    }
    mail.StartRecv();
  }
  std::cout << "{\"ready\":true}" << std::endl;

  std::string line;
  while (!g_Stop && std::getline(std::cin, line)) {
    auto space = line.find(' ');
    if (space == std::string::npos) continue;
    std::string peer = line.substr(0, space);
    // Sent now, in order; a full slot is tried again until the peer has read it.
    const std::string payload = line.substr(space + 1);
    std::string result = mail.SendMail(peer, payload, platform::mail::kJsonMailValue);
    for (int tries = 0; result == foundation::kMailFull && tries < kFullRetries && !g_Stop; ++tries) {
      platform::Clock().SleepMs(kFullRetryMs);
      result = mail.SendMail(peer, payload, platform::mail::kJsonMailValue);
    }
    if (result != foundation::kMailSuccess) std::fprintf(stderr, "mail-peer: send to %s: %s\n", peer.c_str(), result.c_str());
  }
  while (stay && !g_Stop) platform::Clock().SleepMs(100);
  mail.StopRecv();
  return 0;
}
