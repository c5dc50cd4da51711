// Installing and removing the whole payload (the one the build makes from
// the built programs) in a temporary system root, as Pensetup's and
// Uninstall's workers do it, driver steps included. Targets: install under
// 2 s, removal under 1 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/workers/install_obj.h"
#include "InstallUpdateUninstall/workers/uninstall_obj.h"
#include "foundation/sys_helpers.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchRoot {
 public:
  BenchRoot() {
    std::string tmpl = (fs::temp_directory_path() / "pensuite-install-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) m_Dir = tmpl;
    tools::InstallSystemPaths(tools::MakeSystemPaths(m_Dir, false));
    Json::Value config;
    foundation::ReadJsonFile(APP_CFG, config, foundation::kJsonTextUtf8);
    tools::SetSuiteConfig(config);
  }
  ~BenchRoot() {
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

 private:
  fs::path m_Dir;
};

// Returns the seconds the installation took.
double Install() {
  setup::ZInstallObj obj(INSTALL_MODULE);
  auto start = Clock::now();
  obj.Start(tools::Paths().installBase.string(), nullptr);
  obj.WaitIdle();
  setup::InstallDrivers(obj.GetTargetDir());
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!obj.Outcome().unpack.ok) seconds = -1;
  return seconds;
}

void BM_InstallWholePayload(benchmark::State& state) {
  for (auto _ : state) {
    BenchRoot root;
    double seconds = Install();
    if (seconds < 0) state.SkipWithError("the payload did not unpack");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_InstallWholePayload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RemoveWholePayload(benchmark::State& state) {
  for (auto _ : state) {
    BenchRoot root;
    if (Install() < 0) state.SkipWithError("the payload did not unpack");
    uninstall::ZUninstallObj obj;
    auto start = Clock::now();
    obj.RunSilent(tools::GetDisplayName(), true);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_RemoveWholePayload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
