// Penfetch at rest: the real binary with mail-peer holding Penpanel's mailbox.
// Reports its resident memory (target: under 15 MB) with the part that is its
// own (private pages) and its proportional share of the libraries it maps
// with other programs (PSS), the CPU it used and how often its threads woke
// over a 10-second window (its 1 s timer and the 200 ms mailbox poll only: no
// busy loop).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/proc_stats.h"
#include "foundation/local_mail.h"
#include "penfetch/tests/fetch_world.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

long Wakeups(pid_t pid) {
  long total = 0;
  for (auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    total += StatusField(task.path() / "status", "voluntary_ctxt_switches");
  }
  return total;
}

// A "Key: <kB> kB" line of /proc/<pid>/smaps_rollup; 0 when absent.
long RollupField(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return 0;
}

void BM_PenfetchIdle(benchmark::State& state) {
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir root;
  testing_support::TempDir program;
  fs::create_directories(root.path() / "tmp");
  const fs::path bin = fs::path(BENCH_BIN_DIR);
  fs::copy_file(bin / "penfetch", program.path() / "penfetch");
  penfetch_test::WriteResPack(program.path(), penfetch_test::TestAppCfg("", ""));
  testing_support::ChildProcess peer(bin / "mail-peer", {"--own", "NORVI_CfgAppMail", "--stay"});
  if (!testing_support::WaitUntil([] { return foundation::ZLocalMail::IsMailExist("NORVI_CfgAppMail"); })) {
    return state.SkipWithError("mail-peer did not open Penpanel's mailbox");
  }
  testing_support::ChildProcess fetch(program.path() / "penfetch", {},
                                      {"PENSUITE_SYSTEM_ROOT=" + root.path().string(), "QT_QPA_PLATFORM=offscreen"});
  if (!testing_support::WaitUntil([] { return foundation::ZLocalMail::IsMailExist("NORVI_ServerMail"); }, 20000)) {
    return state.SkipWithError("penfetch did not open its mailbox");
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const pid_t pid = fetch.pid();
  for (auto _ : state) {
    const long wakeBefore = Wakeups(pid);
    const double cpuBefore = ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    state.counters["wakeups_per_s"] = static_cast<double>(Wakeups(pid) - wakeBefore) / 10.0;
    state.counters["cpu_percent"] = (ProcessCpuSeconds(pid) - cpuBefore) * 10.0;
    state.counters["rss_kb"] = static_cast<double>(ProcessStatusField(pid, "VmRSS"));
    state.counters["private_kb"] =
        static_cast<double>(RollupField(pid, "Private_Clean") + RollupField(pid, "Private_Dirty"));
    state.counters["pss_kb"] = static_cast<double>(RollupField(pid, "Pss"));
  }
}

}  // namespace

BENCHMARK(BM_PenfetchIdle)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
