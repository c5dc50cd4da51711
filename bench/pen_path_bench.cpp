// One pen report through the driver's pen path: decode, the pipeline's
// mapping onto the used area with rotation, pressure rules, the output
// choice for the application under the pen and the Wintab-and-mouse
// back-end encoding its mouse input into an in-memory sink (the simulation's
// file write would measure the disk, not the path). The tablet's cached
// rectangles and pressure table are measured by pen_decode_bench; here they
// are plain values. Target: under 2 us median and no allocation per report
// (the "allocs/report" counter must read 0).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_count.h"
#include "penhost/input/key_report_handler.h"
#include "penhost/input/report_decoder.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/keys/mouse_hold_bits.h"
#include "penhost/output/pen_output.h"
#include "penhost/output/tests/quiet_pen_desktop.h"
#include "penhost/output/vm_interface.h"
#include "penhost/pipeline/pen_pipeline.h"
#include "platform/inject/input_injector.h"
#include "platform/inject/pointer_injector.h"

namespace pi = penhost::input;
namespace pp = penhost::pipeline;
namespace po = penhost::output;

namespace {

class MemorySink final : public platform::IInputInjector {
 public:
  unsigned SendInput(std::span<const platform::Input> batch) override {
    for (const platform::Input& in : batch) last = in;
    return static_cast<unsigned>(batch.size());
  }
  uint16_t VkToScan(uint16_t vk) override { return vk; }
  uint64_t MessageExtraInfo() override { return 0; }
  bool GetCursorPos(int32_t& x, int32_t& y) override { return x = y = 0, true; }
  bool SetCursorPos(int32_t, int32_t) override { return true; }
  bool IsKeyDown(uint16_t) override { return false; }
  bool ButtonsSwapped() override { return false; }
  platform::Input last;
};

class NoDigitizer final : public platform::IVirtualDigitizer {
 public:
  bool Open() override { return false; }
  bool IsOpen() const override { return false; }
  void Close() override {}
  WriteResult Write(const platform::VmReport&, uint32_t) override { return WriteResult::Failed; }
};

class NoPointer final : public platform::IPointerInjector {
 public:
  bool Init() override { return false; }
  void Inject(const platform::PenPointerRecord&) override {}
};

class NoKeyTablet final : public penhost::keys::IKeyTablet {
 public:
  std::string ModelCode() const override { return {}; }
  std::string CurAppPath() const override { return {}; }
  void StoreHeldFunc(const penhost::settings::ZKeyFunc&, bool) override {}
  penhost::keys::ZKeyFuncState& KeyFuncState() override { return state; }
  uint32_t LastOutPressure() const override { return 0; }
  void InitAfterConnect() override {}
  penhost::keys::IKeyNotices& Notices() override { std::abort(); }
  penhost::keys::ZKeyFuncState state;
};

// The tablet with its decoder: reports go to the pipeline like on a read worker.
class BenchTablet final : public pp::IPenTablet, public pi::IPenReportHost, public pi::ZNoKeyReports {
 public:
  explicit BenchTablet(pp::ZPenPipeline& pipeline) : m_Pipeline(pipeline) {
    rects.rectA = rects.rectB = {0, 0, 65535, 65535};
    rects.rectC = rects.monitorDesktop = rects.displayScreen = rects.primaryMonitorRect = {0, 0, 1920, 1080};
    app = "/opt/apps/painter-with-a-long-installation-path/bin/painter";
  }
  pi::ZReportDecoder decoder{pi::ZDecodeDevice{"ABC", "M01"}, *this, *this};

  // IPenTablet
  const pi::ZMappingDevice& Device() const override { return dev; }
  bool& PenOut() override { return decoder.State().m_bPenOut; }
  uint32_t& LastOutPressure() override { return decoder.State().m_nLastOutPressure; }
  int PenId() const override { return 0; }
  pp::ZPenTabletState& PenState() override { return st; }
  penhost::keys::ZKeyFuncState& KeyFuncState() override { return keys.state; }
  penhost::keys::IKeyTablet& KeyTablet() override { return keys; }
  void GetCurAppPath(std::string& out) override { out.assign(app); }
  void GetCommandAppPath(std::string& out) override { out.clear(); }
  bool GetMapRects(std::string_view, pi::ZMapRects& out) override { return out = rects, true; }
  pi::ZRect GetAbsMouseRect() override { return rects.rectB; }
  pi::ZRect GetPrimaryMonitorAbsRect() override { return rects.rectB; }
  void ApplyCalibration(int32_t&, int32_t&) override {}
  uint32_t MapPressure(std::string_view, uint32_t p) override { return p; }
  pi::ZPenOptions Options() override {
    pi::ZPenOptions o;
    o.winInkOn = 0;
    return o;
  }
  bool IsPointCapture() override { return false; }
  void PostPenPoint(bool, int, int) override {}
  bool SoftKeysOn() override { return false; }
  penhost::settings::ZArea TabletArea() override { return {0.05f, 0.05f, 0.95f, 0.95f}; }
  int RotateAngle() override { return 90; }
  pp::ZSoftKeyCut SoftKeyCut() override { return {}; }
  int FindSoftKeyAt(int32_t, int32_t) override { return -1; }

  // IPenReportHost
  void SendTrace(std::string_view) override {}
  void OnPenIdChanged(int) override {}
  void DoKeyFunc(const penhost::settings::ZKeyFunc&, int, bool) override {}
  void DoPenKeyDown(int, int) override {}
  bool HasPenKeyFunc(int, int, penhost::settings::ZKeyFunc&) override { return false; }
  int GetPenKeyIndex(int) override { return -1; }
  void HandlePenData(pi::ZPenPacket& s) override { m_Pipeline.HandlePenData(*this, s); }


  pi::ZMappingDevice dev{"ABC_M01", "M01", 44000, 26000, 8191};
  pp::ZPenTabletState st;
  NoKeyTablet keys;
  pi::ZMapRects rects;
  std::string app;

 private:
  pp::ZPenPipeline& m_Pipeline;
};

// A desktop with one painting application under the pen and nothing else.
class BenchDesktop final : public po::testing_output::QuietPenDesktop {
 public:
  void ImagePath(const CursorWindow&, std::string& out) override { out.assign("/opt/apps/painter-long-path/painter"); }
};

// No process owns a Wintab context.
class NoWintab final : public po::IWintabOut {
 public:
  bool GetProcessPath(uint32_t, std::string&) override { return false; }
  bool GetTopContext(uint32_t, TopContext&) override { return false; }
  bool PushPacket(uint32_t, const po::ZWintabOutSample&, uint32_t&) override { return false; }
  void PostCtxOverlap(uint32_t, bool) override {}
};

void BM_PenPath(benchmark::State& state) {
  MemorySink sink;
  NoDigitizer digitizer;
  po::VMInterface vm{digitizer, false};
  NoPointer pointer;
  BenchDesktop desktop;
  NoWintab wintab;
  po::ZPenOutput output(po::ZOutputSeams{sink, vm, pointer, desktop, nullptr});
  penhost::keys::ZMouseHoldBits hold;
  pp::ZPenPipeline pipeline(pp::ZPipelineSeams{output, wintab, hold, desktop});
  BenchTablet tablet(pipeline);

  uint8_t report[14] = {0x08, 0x81};
  uint32_t i = 0;
  auto fill = [&] {
    const uint32_t x = 1000 + (i * 37) % 40000, y = 1000 + (i * 53) % 24000, p = 1 + (i * 11) % 8000;
    report[2] = x & 0xFF, report[3] = (x >> 8) & 0xFF, report[8] = (x >> 16) & 0xFF;
    report[4] = y & 0xFF, report[5] = (y >> 8) & 0xFF, report[9] = (y >> 16) & 0xFF;
    report[6] = p & 0xFF, report[7] = (p >> 8) & 0xFF;
    ++i;
  };
  for (int w = 0; w < 100; ++w) {  // the text buffers reach their size
    fill();
    tablet.decoder.DispatchReport(report, sizeof report);
  }
  const uint64_t before = AllocCount();
  uint64_t reports = 0;
  for (auto _ : state) {
    fill();
    tablet.decoder.DispatchReport(report, sizeof report);
    benchmark::DoNotOptimize(sink.last);
    ++reports;
  }
  state.counters["allocs/report"] =
      reports ? static_cast<double>(AllocCount() - before) / static_cast<double>(reports) : 0.0;
}
BENCHMARK(BM_PenPath);

}  // namespace

BENCHMARK_MAIN();
