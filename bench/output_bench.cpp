// Back-end encoding of one pen sample into the simulated sink: the mouse and
// the virtual digitizer routes, which must not allocate per report.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "penhost/output/pen_output.h"
#include "penhost/output/tests/quiet_pen_desktop.h"
#include "penhost/output/vm_interface.h"
#include "platform/inject/sim/sim_inject.h"

namespace {

// Member order matters: dir, seams, vm, desktop and out are initialised as declared, and out is
// built from the three before it. The comma expression for seams creates the folder before the
// simulated back end is given its path.
struct OutputFixture {
  OutputFixture()
      : dir(std::filesystem::temp_directory_path() / ("output_bench_" + std::to_string(::getpid()))),
        seams((std::filesystem::create_directories(dir), platform::CreateSimInjectSeams(dir))),
        vm(*seams.digitizer, false),
        out(penhost::output::ZOutputSeams{*seams.input, vm, *seams.pointer, desktop}) {
    seams.digitizer->Open();
    tablet.MaxX = 1000;
    tablet.MaxY = 1000;
    tablet.MaxP = 8191;
    tablet.rects.rectA = tablet.rects.rectB = {0, 0, 65535, 65535};
  }
  // Runs before the members are destroyed, so the folder goes while seams still exists.
  ~OutputFixture() { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  platform::InjectSeams seams;
  penhost::output::VMInterface vm;
  penhost::output::testing_output::QuietPenDesktop desktop;
  penhost::output::ZPenOutput out;
  penhost::output::ZOutputTablet tablet;
};

void BM_AbsMouseSample(benchmark::State& state) {
  OutputFixture f;
  penhost::input::ZPenPacket s;
  uint32_t i = 0;
  for (auto _ : state) {
    // Every 64th sample, starting with the first, has pressure 0, so the run includes pen-up and
    // pen-down changes. x steps from 0.25 to about 0.499 and repeats after 256 samples.
    s.pressure = (i++ & 63) ? 4000 : 0;
    f.out.SendAbsMouse(f.tablet, s, 0.25f + (i & 255) / 1024.0f, 0.5f);
  }
}
BENCHMARK(BM_AbsMouseSample);

void BM_VirtualHidSample(benchmark::State& state) {
  OutputFixture f;
  penhost::input::ZPenPacket s;
  s.pressure = 4000;
  uint32_t i = 0;
  // Pressure stays at 4000, below MaxP; only x changes, from 0 to 1023/1024, so it never reaches
  // 1.
  for (auto _ : state) f.out.SendVirtualHidPen(f.tablet, s, (i++ & 1023) / 1024.0f, 0.5f, 0);
}
BENCHMARK(BM_VirtualHidSample);

}  // namespace
BENCHMARK_MAIN();
