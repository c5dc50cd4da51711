// Penhost at rest: the real binary with mail-peer holding Penpanel's mailbox.
// Reports its resident memory, the CPU it used and how often its threads woke
// over a 10-second window (the 200 ms mailbox poll and the 2 s timer only).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "bench/proc_stats.h"
#include "foundation/local_mail.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

// Voluntary context switches summed over the threads: one per wake-up.
long Wakeups(pid_t pid) {
  long total = 0;
  for (auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    total += StatusField(task.path() / "status", "voluntary_ctxt_switches");
  }
  return total;
}

void BM_PenhostIdle(benchmark::State& state) {
  testing_support::ScopedRuntimeDir runtime;
  fs::path bin = fs::path(BENCH_BIN_DIR);
  testing_support::ChildProcess peer(bin / "mail-peer", {"--own", "NORVI_CfgAppMail", "--stay"});
  if (!testing_support::WaitUntil([] { return foundation::ZLocalMail::IsMailExist("NORVI_CfgAppMail"); })) {
    return state.SkipWithError("mail-peer did not open Penpanel's mailbox");
  }
  testing_support::ChildProcess penhost(bin / "penhost", {});
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const pid_t pid = penhost.pid();
  for (auto _ : state) {
    const long wakeBefore = Wakeups(pid);
    const double cpuBefore = ProcessCpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    state.counters["wakeups_per_s"] = static_cast<double>(Wakeups(pid) - wakeBefore) / 10.0;
    state.counters["cpu_percent"] = (ProcessCpuSeconds(pid) - cpuBefore) * 10.0;
    state.counters["rss_kb"] = static_cast<double>(ProcessStatusField(pid, "VmRSS"));
  }
}

}  // namespace

BENCHMARK(BM_PenhostIdle)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
