/*
 * Runs mail-peer with a pipe as its stdin, whose write end stays here for Send and is closed by
 * the destructor.
 */
#include "tests/e2e/mail_peer_process.h"

#include <fcntl.h>
#include <unistd.h>

#include "foundation/local_mail.h"
#include "tests/support/temp_dir.h"

namespace e2e {

MailPeerProcess::MailPeerProcess(const std::string& mailName, const std::filesystem::path& out,
                                 const std::vector<std::string>& extraArgs) {
  int fds[2];
  // On failure m_Input stays -1 and m_Started false, so Send returns false.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;  // the programs started later must not hold its stdin open
  m_Input = fds[1];
  std::vector<std::string> args{"--own", mailName, "--stay"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  m_Child = std::make_unique<testing_support::ChildProcess>(testing_support::BinPath("mail-peer"), args,
                                                            std::vector<std::string>{}, out, fds[0]);
  ::close(fds[0]);
  // The mailbox is waited for only if the process started.
  m_Started = m_Child->Started() &&
              testing_support::WaitUntil([&] { return foundation::ZLocalMail::IsMailExist(mailName); }, kPenhostStartLimitMs);
}

MailPeerProcess::~MailPeerProcess() {
  if (m_Input >= 0) ::close(m_Input);
}

bool MailPeerProcess::Send(const std::string& peer, const std::string& json) {
  // The newline ends the mail, so `json` must not contain one.
  const std::string line = peer + " " + json + "\n";
  return m_Input >= 0 && ::write(m_Input, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

}  // namespace e2e
