#include "tools/tablet-sim/tests/tablet_sim_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace testing_support {

TabletSimProcess::TabletSimProcess(const std::filesystem::path& simDir, const std::string& outName)
    : m_OutFile(simDir / outName) {
  std::filesystem::create_directories(simDir);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;  // the child must not inherit the write end
  m_StdinWrite = fds[1];
  m_Child = std::make_unique<ChildProcess>(
      BinPath("tablet-sim"),
      std::vector<std::string>{"--sim-dir", simDir.string(), "--data", BinPath("data.rs").string()},
      std::vector<std::string>{}, m_OutFile, fds[0]);
  ::close(fds[0]);
}

TabletSimProcess::~TabletSimProcess() {
  if (m_StdinWrite >= 0) ::close(m_StdinWrite);
  if (m_Child && !m_Child->WaitExit(10000)) m_Child->Kill(9);
}

bool TabletSimProcess::Send(const std::string& line) {
  const std::string text = line + "\n";
  if (m_StdinWrite < 0 || ::write(m_StdinWrite, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    return false;
  ++m_LinesSent;
  return true;
}

bool TabletSimProcess::Command(const std::string& line, int limitMs) {
  if (!Send(line)) return false;
  const int answered = m_LinesSent;
  const bool ok = WaitUntil([&] { return Count("\"event\":\"ok\"") + Count("\"event\":\"error\"") >= answered; },
                            limitMs);
  return ok && Count("\"event\":\"error\"") == 0;
}

std::string TabletSimProcess::Output() const {
  std::ifstream in(m_OutFile);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int TabletSimProcess::Count(const std::string& text) const {
  const std::string out = Output();
  int n = 0;
  for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + text.size())) ++n;
  return n;
}

bool TabletSimProcess::WaitFor(const std::string& text, int count, int limitMs) const {
  return WaitUntil([&] { return Count(text) >= count; }, limitMs);
}

}  // namespace testing_support
