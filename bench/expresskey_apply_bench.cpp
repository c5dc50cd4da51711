// A key change saved by Penpanel to the real Penhost applying it: from the
// express-key store's save (the page's editor answer) until the next
// simulated press of that key injects the new function. Penpanel runs
// in-process with the real penhost and tablet-sim (penpanel/app/tests/panel_world.h).

#include <benchmark/benchmark.h>

#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/driverlink/config_funcs.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using penpanel::sKeyFunc;

class BenchWorld : public penpanel::testing::PanelWorld {
 public:
  void Up() { SetUp(); }
  void Down() { TearDown(); }
  void TestBody() override {}
  bool Start() { return StartPanel() && PlugTablet("t1", "NORVI_DEV15") && PenReady(); }
  bool Press() { return Sim("keys t1 0x1") && Sim("keys t1 0x0"); }
  size_t Count() const { return InputCount(); }
  std::string Text(size_t from) const { return InputText(from); }
  template <class Pred>
  bool Until(Pred p, int ms) {
    return PumpUntil(p, ms);
  }
};

sKeyFunc Ctrl(int key) {
  sKeyFunc f;
  f.EKFunc = penpanel::kFuncCombo;
  f.CombKeyMask = penpanel::kModCtrl;
  f.Keys = {key};
  return f;
}

void BM_KeyChangeApplied(benchmark::State& state) {
  BenchWorld world;
  world.Up();
  if (!world.Start()) {
    state.SkipWithError("the world did not start");
    world.Down();
    return;
  }
  std::vector<double> ms;
  int key = 'A';
  for (auto _ : state) {
    key = key == 'A' ? 'B' : 'A';
    const std::string want = std::string("K11 | K") + (key == 'A' ? "41 | K41u" : "42 | K42u") + " | K11u";
    QElapsedTimer clock;
    clock.start();
    penpanel::SetExpressKeyFunc(QStringLiteral("HKey0"), Ctrl(key));
    bool applied = false;
    while (!applied && clock.elapsed() < penpanel::testing::kWorldLimitMs) {
      const size_t from = world.Count();
      if (!world.Press()) break;
      world.Until([&] { return world.Text(from).size() >= want.size(); }, 1000);
      applied = world.Text(from) == want;
    }
    const double elapsed = clock.nsecsElapsed() / 1e6;
    if (!applied) {
      state.SkipWithError("the change never applied");
      break;
    }
    ms.push_back(elapsed);
    state.SetIterationTime(elapsed / 1000);
  }
  world.Down();
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double p50 = ms[ms.size() / 2];
  const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  std::printf("key change saved -> applied by penhost: n=%zu p50=%.1f ms p99=%.1f ms\n", ms.size(), p50, p99);
}
BENCHMARK(BM_KeyChangeApplied)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  testing_support::TempDir home;
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path().string()));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
