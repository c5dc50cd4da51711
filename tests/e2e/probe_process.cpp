/*
 * Talks to one child program through a pipe to its stdin and the file its stdout goes to. Answers
 * are matched by position alone: Ask() takes the first JSON line past those already there, so
 * commands must go one at a time.
 */
#include "tests/e2e/probe_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "foundation/json_helpers.h"
#include "tests/support/temp_dir.h"

namespace e2e {

using testing_support::WaitUntil;

constexpr int kProbeAnswerMs = 10000;

ProbeProcess::ProbeProcess(const std::filesystem::path& exe, const std::filesystem::path& out) : m_Out(out) {
  int fds[2];
  EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);  // later children must not hold its stdin open
  m_Input = fds[1];
  m_Child = std::make_unique<testing_support::ChildProcess>(exe, std::vector<std::string>{},
                                                            std::vector<std::string>{}, out, fds[0]);
  // Only the child may keep the read end, so that writing to a dead probe fails.
  close(fds[0]);
  EXPECT_TRUE(WaitUntil([&] { return Lines().size() >= 1; }, kProbeAnswerMs));
  // The first line is "ready", or the error it ended with.
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(!lines.empty() && lines[0].find("\"ready\"") != std::string::npos) << (lines.empty() ? "" : lines[0]);
}

ProbeProcess::~ProbeProcess() {
  if (m_Input >= 0) close(m_Input);
}

Json::Value ProbeProcess::Ask(const std::string& command) {
  const size_t before = Lines().size();
  const std::string line = command + "\n";
  EXPECT_EQ(write(m_Input, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  EXPECT_TRUE(WaitUntil([&] { return Lines().size() > before; }, kProbeAnswerMs)) << command;
  Json::Value v;
  const auto lines = Lines();
  // With 3 lines before, the answer is lines[3]; after a timeout v stays a null value.
  if (lines.size() > before) foundation::json::Parse(lines[before], v);
  return v;
}

std::vector<std::string> ProbeProcess::Lines() const {
  std::ifstream in(m_Out);
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) {
    // Skips other output and a line whose closing brace is not written yet.
    if (!l.empty() && l.front() == '{' && l.back() == '}') lines.push_back(l);
  }
  return lines;
}

}  // namespace e2e
