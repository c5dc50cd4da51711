// A 10 MB download from the loopback server: Penfetch's downloader against
// the curl program fetching the same file in the same run. Prints both
// throughputs and their ratio (target: Penfetch within 2x of curl).

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "penfetch/core/syn_down.h"
#include "penfetch/tests/loopback_server.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr size_t kFileBytes = 10u << 20;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool RunCurl(const std::string& url, const fs::path& out) {
  const std::string o = out.string();
  const char* argv[] = {"curl", "-s", "-f", "-o", o.c_str(), url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Download10MB(benchmark::State& state) {
  penfetch_test::LoopbackServer server;
  if (!server.Started()) return state.SkipWithError("the loopback server did not start");
  server.AddFile("ten.bin", std::string(kFileBytes, 'z'));
  testing_support::TempDir dir;
  const std::string url = server.Url("/files/ten.bin");
  double ours = 0, theirs = 0;
  int rounds = 0;
  for (auto _ : state) {
    fs::remove(dir.path() / "ours.bin");
    auto t0 = std::chrono::steady_clock::now();
    penfetch::ISynDownObj down;
    if (down.DownUrl(url, (dir.path() / "ours.bin").string(), 0) != 0) return state.SkipWithError("download failed");
    ours += Seconds(std::chrono::steady_clock::now() - t0);
    t0 = std::chrono::steady_clock::now();
    if (!RunCurl(url, dir.path() / "curl.bin")) return state.SkipWithError("curl failed");
    theirs += Seconds(std::chrono::steady_clock::now() - t0);
    ++rounds;
  }
  const double mb = static_cast<double>(kFileBytes) / (1 << 20);
  state.counters["penfetch_MBps"] = mb * rounds / ours;
  state.counters["curl_MBps"] = mb * rounds / theirs;
  state.counters["time_ratio"] = ours / theirs;
  std::printf("10 MB download: penfetch %.1f MB/s, curl %.1f MB/s, penfetch takes %.2fx curl's time\n",
              mb * rounds / ours, mb * rounds / theirs, ours / theirs);
}

}  // namespace

BENCHMARK(BM_Download10MB)->Iterations(5)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  // The loopback server's script lies in the source tree.
  setenv("PENSUITE_SOURCE_DIR", PENSUITE_SOURCE_DIR_FOR_BENCH, 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
