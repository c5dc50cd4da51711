// A key change saved by Penpanel to the real Penhost applying it: from the
// express-key store's save (the page's editor answer) until a simulated press
// of that key injects the new function. Penpanel runs
// in-process with the real penhost and tablet-sim (penpanel/app/tests/panel_world.h).

#include <benchmark/benchmark.h>

#include "penpanel/app/main_window.h"
#include "penpanel/app/tests/panel_world.h"
#include "penpanel/driverlink/config_funcs.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCoreApplication>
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

// The text one press of the key injects with Ctrl+`key` as its function.
std::string PressText(int key) { return std::string("K11 | K") + (key == 'A' ? "41 | K41u" : "42 | K42u") + " | K11u"; }

// Saves Ctrl+`key` for the key and returns the milliseconds until a press
// injects it, or a negative value when it never does. The save's notice goes
// to Penhost at once (the events are pumped right after the save, as the GUI
// thread's loop would), and each press is waited for until its whole text
// came: the old function's text means Penhost had not applied it yet.
double ApplyAndTime(BenchWorld& world, int key, int oldKey) {
  const std::string want = PressText(key);
  const std::string old = PressText(oldKey);
  QElapsedTimer clock;
  clock.start();
  penpanel::SetExpressKeyFunc(QStringLiteral("HKey0"), Ctrl(key));
  QCoreApplication::processEvents();
  while (clock.elapsed() < penpanel::testing::kWorldLimitMs) {
    const size_t from = world.Count();
    if (!world.Press()) return -1;
    std::string text;
    world.Until([&] { return (text = world.Text(from)) == want || text == old; }, penpanel::testing::kWorldLimitMs);
    if (text == want) return clock.nsecsElapsed() / 1e6;
    if (text != old) return -1;
  }
  return -1;
}

// Untimed set-up: Ctrl+A on the key, whatever it did before.
bool StartWithCtrlA(BenchWorld& world) {
  penpanel::SetExpressKeyFunc(QStringLiteral("HKey0"), Ctrl('A'));
  QCoreApplication::processEvents();
  for (int tries = 0; tries < 20; ++tries) {
    const size_t from = world.Count();
    if (!world.Press()) return false;
    if (world.Until([&] { return world.Text(from) == PressText('A'); }, 500)) return true;
  }
  return false;
}

void BM_KeyChangeApplied(benchmark::State& state) {
  BenchWorld world;
  world.Up();
  // The key starts with a known function (Ctrl+A), so every sample replaces one known text by another.
  if (!world.Start() || !StartWithCtrlA(world)) {
    state.SkipWithError("the world did not start");
    world.Down();
    return;
  }
  std::vector<double> ms;
  int key = 'A';
  for (auto _ : state) {
    const int oldKey = key;
    key = key == 'A' ? 'B' : 'A';
    const double elapsed = ApplyAndTime(world, key, oldKey);
    if (elapsed < 0) {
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
