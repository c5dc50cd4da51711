/*
 * Takes a process's figures from the text files under /proc, reading them afresh on each call and
 * keeping nothing between calls. StatusField does the line matching for both ProcessStatusField
 * and ProcessWakeups, while ProcessCpuSeconds parses the stat file by field position.
 */
#include "bench/proc_stats.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

long StatusField(const std::filesystem::path& status, const std::string& key) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);) {
    // The colon keeps a key from matching a longer one that begins with it. stol skips the padding
    // and stops at the unit: "VmRSS:  5120 kB" gives 5120.
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return 0;
}

long ProcessStatusField(pid_t pid, const std::string& key) {
  return StatusField("/proc/" + std::to_string(pid) + "/status", key);
}

double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces: count fields after it.
  const size_t paren = stat.rfind(')');
  if (paren == std::string::npos) return 0.0;
  // Skipping ") " makes the first token field 3, so i is the field's own number in stat.
  std::istringstream fields(stat.substr(paren + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) stime = std::stol(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

Wakeups ProcessWakeups(pid_t pid) {
  Wakeups w;
  std::error_code ec;
  // With ec, a process already gone gives an empty range and zero counts, not an exception.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const std::filesystem::path status = task.path() / "status";
    w.switches += StatusField(status, "voluntary_ctxt_switches") + StatusField(status, "nonvoluntary_ctxt_switches");
    ++w.threads;
  }
  return w;
}
