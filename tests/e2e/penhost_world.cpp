/*
 * Brings up the simulated desktop, mail-peer and tablet-sim for each test and leaves penhost to
 * the test's own StartPenhost call. Requests go out through mail-peer, and what penhost sends back
 * is read from the file mail-peer writes. That file is read from its start on each call, so a
 * mail's index counts from the beginning of the test.
 */
#include "tests/e2e/penhost_world.h"

#include <fstream>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "platform/core/file_io.h"

namespace e2e {

using testing_support::ChildProcess;
using testing_support::WaitUntil;

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  // Matches do not overlap: "aa" occurs twice in "aaaa". The searched text must not be empty, or
  // the position would never advance.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

void PenhostWorld::SetUp() {
  WriteSimDesktop(m_SimDir);
  m_Peer = std::make_unique<MailPeerProcess>(kPenpanelMail, m_PeerOut);
  ASSERT_TRUE(m_Peer->Started());
  m_Sim = std::make_unique<testing_support::TabletSimProcess>(m_SimDir);
  ASSERT_TRUE(m_Sim->Started());
}

void PenhostWorld::TearDown() {
  // The pointer is null when the test ended before StartPenhost.
  if (m_Penhost && m_Penhost->Running()) {
    SendToPenhost(R"({"cmd":21})");
    m_Penhost->WaitExit(10000);
  }
}

void PenhostWorld::StartPenhost() {
  m_Penhost = std::make_unique<ChildProcess>(m_Programs.Program("penhost"),
                                             std::vector<std::string>{R"({"Brand":"NORVI"})"},
                                             std::vector<std::string>{"PENSUITE_SIM_DIR=" + m_SimDir.string()});
  ASSERT_TRUE(WaitUntil([] { return foundation::ZLocalMail::IsMailExist(kPenhostMail); }, kPenhostStartLimitMs));
}

void PenhostWorld::SendToPenhost(const std::string& json) {
  ASSERT_TRUE(m_Peer && m_Peer->Send(kPenhostMail, json));
}

// Both strings go in as raw JSON, so top must bring its own leading comma: param {} and top ,"a":1
// end the request with "param":{},"a":1}.
void PenhostWorld::Command(int cmd, const std::string& param, const std::string& top) {
  SendToPenhost(R"({"cmd":)" + std::to_string(cmd) + R"(,"SenderMailName":")" + kPenpanelMail +
                R"(","param":)" + param + top + "}");
}

std::vector<Json::Value> PenhostWorld::Mails() const {
  std::ifstream in(m_PeerOut);
  std::vector<Json::Value> out;
  for (std::string line; std::getline(in, line);) {
    Json::Value v;
    // A last line still being written does not parse and is left for a later read.
    if (foundation::json::Parse(line, v) && v.isObject() && v.isMember("json")) out.push_back(v["json"]);
  }
  return out;
}

Json::Value PenhostWorld::MailAt(size_t index, int limitMs) const {
  Json::Value out;
  WaitUntil(
      [&] {
        const auto mails = Mails();
        if (mails.size() <= index) return false;
        out = mails[index];
        return true;
      },
      limitMs);
  return out;
}

bool PenhostWorld::WaitForLog(const std::string& text, int count, int limitMs) const {
  // The whole log is counted, so occurrences from before the call count too.
  return WaitUntil([&] { return CountOf(m_Programs.DriverLog(), text) >= count; }, limitMs);
}

Json::Value ParseFile(const std::filesystem::path& file) {
  std::string text = platform::ReadWholeFile(file).value_or("");
  while (!text.empty() && text.back() == '\0') text.pop_back();
  Json::Value doc;
  foundation::json::Parse(text, doc);
  return doc;
}

}  // namespace e2e
