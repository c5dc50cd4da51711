#pragma once
// mail-peer standing in for a program of the suite: it owns one mailbox,
// keeps the mail it receives as JSON lines in a file, and sends the mail
// lines written to its stdin. The end-to-end tests and the benches that run
// the real penhost use it as Penpanel.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"

namespace e2e {

// The mailboxes of Penpanel and Penhost under the default brand.
inline constexpr const char* kPenpanelMail = "NORVI_CfgAppMail";
inline constexpr const char* kPenhostMail = "NORVI_DriverMail";

class MailPeerProcess {
 public:
  // Starts build/bin/mail-peer owning `mailName` (with further options of its
  // command line, `extraArgs`) and waits for the mailbox.
  MailPeerProcess(const std::string& mailName, const std::filesystem::path& out,
                  const std::vector<std::string>& extraArgs = {});
  ~MailPeerProcess();  // closes its stdin; the child is killed when it still runs
  MailPeerProcess(const MailPeerProcess&) = delete;
  MailPeerProcess& operator=(const MailPeerProcess&) = delete;

  // Its mailbox came up.
  bool Started() const { return m_Started; }
  // One mail of `json` to mailbox `peer`, handed to mail-peer in order.
  bool Send(const std::string& peer, const std::string& json);
  testing_support::ChildProcess& child() { return *m_Child; }

 private:
  int m_Input = -1;
  std::unique_ptr<testing_support::ChildProcess> m_Child;
  bool m_Started = false;
};

}  // namespace e2e
