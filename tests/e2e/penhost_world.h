#pragma once
// The world the end-to-end tests run the real penhost in: a private runtime
// folder and program folder, a simulated desktop of one screen, mail-peer
// owning Penpanel's mailbox (its received mail kept in a file), tablet-sim
// serving simulated tablets, and penhost itself.

#include <gtest/gtest.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/mail_peer_process.h"
#include "tests/e2e/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace e2e {

// A scan waits 2 s for a new device's collections before it identifies it.
inline constexpr int kFoundLimitMs = 20000;

// How often `what` occurs in `text`.
int CountOf(const std::string& text, const std::string& what);

class PenhostWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  // Ends penhost with the stop command when it still runs.
  void TearDown() override;

  void StartPenhost();
  // One request to Penhost's mailbox, sent by mail-peer as Penpanel.
  void SendToPenhost(const std::string& json);
  // A request carrying Penpanel's mailbox as the sender.
  void Command(int cmd, const std::string& param, const std::string& top = "");
  // Every JSON mail Penpanel's mailbox received, in order.
  std::vector<Json::Value> Mails() const;
  // The mail at `index` once it is there (null when it never comes).
  Json::Value MailAt(size_t index, int limitMs = kFoundLimitMs) const;
  // Waits until the driver log holds `text` `count` times.
  bool WaitForLog(const std::string& text, int count = 1, int limitMs = kFoundLimitMs) const;

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const std::filesystem::path m_SimDir = m_Dir.path() / "sim";
  const std::filesystem::path m_PeerOut = m_Dir.path() / "peer.out";
  ProgramFolder m_Programs{{"penhost"}};
  std::unique_ptr<MailPeerProcess> m_Peer;
  std::unique_ptr<testing_support::TabletSimProcess> m_Sim;
  std::unique_ptr<testing_support::ChildProcess> m_Penhost;
};

// A JSON file Penhost wrote (EKeySetting.dt ends with a zero byte); null when unreadable.
Json::Value ParseFile(const std::filesystem::path& file);

}  // namespace e2e
